/*
 * Gives its caller one open text file at a time, plus folder creation, on host paths obtained from
 * the drive map. Each operation first lets maybeFail throw an injected failure, then checks its
 * own conditions, and only then changes anything, reporting errors as Failure codes. The shared
 * state is open_: the two open calls need it null and set it, printLine needs it set, and closeAll
 * resets it.
 */
#include "sim/file_services_sim.h"

#include <filesystem>

#include "failure.h"

namespace sim {
namespace fs = std::filesystem;
using platform::Failure;

namespace {

bool lacks(const fs::path& p, fs::perms bit) {
  std::error_code ec;
  // A path whose status cannot be read yields perms::unknown, which has the bits set, so it does
  // not count as lacking one.
  return (fs::status(p, ec).permissions() & bit) == fs::perms::none;
}

// The checks a Windows open makes before it touches the file. Permission bits are tested
// explicitly, since the tests may run as root, whom the kernel lets through.
void checkOpenable(const fs::path& host, const std::string& path, bool forWriting) {
  std::error_code ec;
  if (fs::is_directory(host, ec)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
  if (!fs::is_directory(host.parent_path(), ec)) throw Failure(platform::kPathNotFound, "Path not found: " + path);
  if (!fs::exists(host, ec)) {
    if (!forWriting) throw Failure(platform::kFileNotFound, "File not found: " + path);
    // Writing to a missing file creates it, which needs a writable parent folder instead of a
    // writable file.
    if (lacks(host.parent_path(), fs::perms::owner_write))
      throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
    return;
  }
  if (lacks(host, forWriting ? fs::perms::owner_write : fs::perms::owner_read))
    throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
}

}  // namespace

SimFileServices::~SimFileServices() { closeAll(); }

void SimFileServices::maybeFail(FileOp op) {
  // A one-time failure goes before a standing one and is erased before the throw, so with both set
  // the first call gives the one-time code and the next call the standing code.
  if (auto it = once_.find(op); it != once_.end()) {
    const int code = it->second;
    once_.erase(it);
    throw Failure(code, "injected failure");
  }
  if (auto it = failures_.find(op); it != failures_.end()) throw Failure(it->second, "injected failure");
}

void SimFileServices::closeAll() {
  maybeFail(FileOp::CloseAll);
  if (open_) std::fclose(open_);
  open_ = nullptr;
}

void SimFileServices::openForOutput(const std::string& path) {
  maybeFail(FileOp::OpenForOutput);
  if (open_) throw Failure(platform::kFileAlreadyOpen, "File already open");
  const fs::path host = drives_.toHost(path);
  // Must come before fopen, since mode "wb" would empty an existing file.
  checkOpenable(host, path, true);
  open_ = std::fopen(host.c_str(), "wb");
  if (!open_) throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
}

void SimFileServices::printLine(const std::string& text) {
  maybeFail(FileOp::PrintLine);
  if (!open_) throw Failure(platform::kBadFileNameOrNumber, "Bad file name or number");
  const std::string line = text + "\r\n";
  // The flush brings a write error out in this call instead of at a later line or at the close.
  if (std::fwrite(line.data(), 1, line.size(), open_) != line.size() || std::fflush(open_) != 0)
    throw Failure(platform::kDiskFull, "Disk full");
}

void SimFileServices::openForInput(const std::string& path) {
  maybeFail(FileOp::OpenForInput);
  if (open_) throw Failure(platform::kFileAlreadyOpen, "File already open");
  const fs::path host = drives_.toHost(path);
  checkOpenable(host, path, false);
  open_ = std::fopen(host.c_str(), "rb");
  if (!open_) throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
}

void SimFileServices::makeDirectory(const std::string& path) {
  maybeFail(FileOp::MakeDirectory);
  const fs::path host = drives_.toHost(path);
  std::error_code ec;
  // A trailing backslash names the same folder.
  const fs::path folder = host.filename().empty() ? host.parent_path() : host;
  if (fs::exists(folder, ec)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
  if (!fs::is_directory(folder.parent_path(), ec)) throw Failure(platform::kPathNotFound, "Path not found: " + path);
  if (lacks(folder.parent_path(), fs::perms::owner_write) || !fs::create_directory(folder, ec))
    throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
}

}  // namespace sim
