// Placeholder: the simulated volumes are being written.
#include "sim/volumes_sim.h"

#include "failure.h"

namespace sim {
std::vector<ui::Drive> HostVolumes::drives() { return drives_.list(); }
std::string HostVolumes::currentFolder() { return drives_.currentFolder(); }
std::string HostVolumes::resolveFolder(const std::string&, const std::string& text) { return text; }
std::vector<std::string> HostVolumes::subfolders(const std::string&) { return {}; }
std::vector<std::string> HostVolumes::files(const std::string&, const std::string&) { return {}; }
}  // namespace sim
