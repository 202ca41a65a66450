#pragma once
#include <memory>

#include "files/file_services.h"

namespace win32 {

// The file services on the real file system, ANSI functions throughout.
class Win32FileServices : public files::FileServices {
 public:
  ~Win32FileServices() override;
  void closeAll() override;
  void openForOutput(const std::string& path) override;
  void printLine(const std::string& text) override;
  void openForInput(const std::string& path) override;
  void makeDirectory(const std::string& path) override;
  void copyFile(const std::string& source, const std::string& target) override;

 private:
  void* open_ = nullptr;  // HANDLE of file number 1, or null
  std::unique_ptr<char[]> buffer_;  // the copy's buffer, made on first use
};

}  // namespace win32
