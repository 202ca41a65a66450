#pragma once
#include "ui/volumes.h"

namespace win32 {

// Drives and folders from the real file system (GetLogicalDriveStringsA, FindFirstFileA, ...).
class Win32Volumes : public ui::Volumes {
 public:
  std::vector<ui::Drive> drives() override;
  std::string currentFolder() override;
  std::string resolveFolder(const std::string& base, const std::string& text) override;
  std::vector<std::string> subfolders(const std::string& folder) override;
  std::vector<std::string> files(const std::string& folder, const std::string& pattern) override;
};

}  // namespace win32
