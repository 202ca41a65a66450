#pragma once
#include <filesystem>
#include <vector>

#include "sim/drives.h"
#include "ui/volumes.h"

namespace sim {

// The drives and folders the lists read, from the simulated drive map. A drive mapped as not
// ready fails with 68, a folder that is not there with 76, one without read permission with 75.
class HostVolumes : public ui::Volumes {
 public:
  explicit HostVolumes(Drives& drives) : drives_(drives) {}
  std::vector<ui::Drive> drives() override;
  std::string currentFolder() override;
  std::string resolveFolder(const std::string& base, const std::string& text) override;
  std::vector<std::string> subfolders(const std::string& folder) override;
  std::vector<std::string> files(const std::string& folder, const std::string& pattern) override;

 private:
  std::vector<std::filesystem::directory_entry> list(const std::string& folder);

  Drives& drives_;
};

}  // namespace sim
