// The simulated file copy: on the host file system behind the drive map, with the safety rules
// and the working files of the real one (a file copied onto itself left alone, a new target
// written in place and removed when the copy fails, an old target replaced whole or not at all
// from the working folder, read-only target refused, last-write time kept, a fixed buffer
// whatever the file's size).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "failure.h"
#include "files/work_files.h"
#include "sim/file_services_sim.h"

namespace sim {
namespace fs = std::filesystem;
using platform::Failure;

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

bool lacks(const fs::path& p, fs::perms bit) {
  std::error_code ec;
  return (fs::status(p, ec).permissions() & bit) == fs::perms::none;
}

[[noreturn]] void failWithErrno(int err, const std::string& what) {
  switch (err) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      throw Failure(platform::kDiskFull, "Disk full: " + what);
    case ENOENT:
      throw Failure(platform::kFileNotFound, "File not found: " + what);
    default:
      throw Failure(platform::kPathFileAccess, "Path/File access error: " + what);
  }
}

// A file descriptor closed on every way out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int close() {
    const int rc = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// A file the copy writes, removed unless it has been kept: the real copy marks such a file for
// deletion until it is whole, so a failed copy leaves none of it.
class NewFile {
 public:
  explicit NewFile(fs::path path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  }
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_ && fd_ >= 0) ::unlink(path_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  int fd() const { return fd_; }
  // Puts the file in the place of `target`.
  int renameOver(const fs::path& target) {
    const int rc = ::rename(path_.c_str(), target.c_str());
    if (rc == 0) path_ = target;
    return rc;
  }
  int keepAndClose() {
    kept_ = true;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  fs::path path_;
  int fd_ = -1;
  bool kept_ = false;
};

bool sameBytes(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(x), {}, std::istreambuf_iterator<char>(y), {});
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void SimFileServices::copyFile(const std::string& source, const std::string& target) {
  maybeFail(FileOp::CopyFile);
  const fs::path from = drives_.toHost(source);
  const fs::path to = drives_.toHost(target);
  std::error_code ec;

  if (fs::is_directory(from, ec)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + source);
  if (!fs::is_directory(from.parent_path(), ec)) throw Failure(platform::kPathNotFound, "Path not found: " + source);
  if (!fs::exists(from, ec)) throw Failure(platform::kFileNotFound, "File not found: " + source);
  if (lacks(from, fs::perms::owner_read)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + source);

  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat sourceInfo {};
  if (in.get() < 0 || ::fstat(in.get(), &sourceInfo) != 0) failWithErrno(errno, source);

  if (!fs::is_directory(to.parent_path(), ec)) throw Failure(platform::kPathNotFound, "Path not found: " + target);
  if (lacks(to.parent_path(), fs::perms::owner_write)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);
  std::vector<char> buffer(kBufferSize);
  const auto pour = [&](const NewFile& out) {
    for (;;) {
      const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failWithErrno(errno, source);
      if (n == 0) break;
      if (!writeAll(out.fd(), buffer.data(), static_cast<std::size_t>(n))) failWithErrno(errno, target);
    }
    const struct timespec times[2] = {{0, UTIME_NOW}, sourceInfo.st_mtim};
    if (::futimens(out.fd(), times) != 0) failWithErrno(errno, target);
  };

  // No file of that name yet: the copy is written in its place.
  if (NewFile out(to); out.fd() >= 0) {
    pour(out);
    if (out.keepAndClose() != 0) failWithErrno(errno, target);
    return;
  } else if (errno != EEXIST) {
    failWithErrno(errno, target);
  }

  if (fs::is_directory(to, ec)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);
  // The source itself by another path: nothing to copy. The identity alone proves nothing (two
  // volumes can share it), so the bytes decide; equal bytes lose nothing.
  if (struct stat targetInfo {}; ::stat(to.c_str(), &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
                                 targetInfo.st_ino == sourceInfo.st_ino && sameBytes(from, to))
    return;
  // The rename below would replace a read-only file; Windows refuses to write one.
  if (lacks(to, fs::perms::owner_write)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);

  // Made whole in the working folder, then put in the target's place in one step.
  // A name that a killed copy left (a process number used again) is passed over.
  const fs::path work = to.parent_path() / std::string(files::kWorkFolderName);
  std::optional<NewFile> out;
  for (int attempt = 0; attempt < 100 && !(out && out->fd() >= 0); ++attempt) {
    fs::create_directory(work, ec);
    out.emplace(work / ("~kmx" + std::to_string(::getpid()) + "-" + std::to_string(++workFiles_) + ".tmp"));
    if (out->fd() < 0 && errno != EEXIST && errno != ENOENT) failWithErrno(errno, target);
  }
  if (out->fd() < 0) failWithErrno(errno, target);
  pour(*out);
  if (out->renameOver(to) != 0) failWithErrno(errno, target);
  out->keepAndClose();
}

void SimFileServices::finishCopies(const std::string& folder) noexcept {
  std::error_code ec;
  const fs::path target = drives_.toHost(folder);
  const fs::path work = target / std::string(files::kWorkFolderName);
  for (const fs::path& in : {work, target})
    for (const auto& entry : fs::directory_iterator(in, ec))
      if (entry.is_regular_file(ec) && files::isWorkFileName(std::string_view(entry.path().filename().string())))
        fs::remove(entry.path(), ec);
  fs::remove(work, ec);  // only when empty
}

}  // namespace sim
