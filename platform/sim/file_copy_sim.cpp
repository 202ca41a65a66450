// Placeholder: the simulated copy is being written.
#include "failure.h"
#include "sim/file_services_sim.h"

namespace sim {
void SimFileServices::copyFile(const std::string&, const std::string&) {
  maybeFail(FileOp::CopyFile);
  throw platform::Failure(platform::kPathFileAccess, "copy not available");
}
}  // namespace sim
