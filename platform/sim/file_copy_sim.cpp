// The simulated file copy: on the host file system behind the drive map, with the safety rules
// of the real one (same file left alone, target replaced whole or not at all, read-only target
// refused, last-write time kept, a fixed buffer whatever the file's size).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "failure.h"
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

// The temporary copy in the target's folder; removed unless it has been put in the target's place.
class TempFile {
 public:
  explicit TempFile(const fs::path& folder) : name_((folder / ".kmxcopy-XXXXXX").string()) {
    fd_ = ::mkstemp(name_.data());
    if (fd_ < 0) name_.clear();
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  int close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }
  int renameTo(const fs::path& target) {
    const int rc = ::rename(name_.c_str(), target.c_str());
    if (rc == 0) name_.clear();
    return rc;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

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

  // One file by two paths: copying it onto itself could only harm it, and it is already there.
  if (struct stat targetInfo {}; ::stat(to.c_str(), &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
                                 targetInfo.st_ino == sourceInfo.st_ino)
    return;

  if (!fs::is_directory(to.parent_path(), ec)) throw Failure(platform::kPathNotFound, "Path not found: " + target);
  if (fs::is_directory(to, ec)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);
  // The rename below would replace a read-only file; Windows refuses to write one.
  if (fs::exists(to, ec) && lacks(to, fs::perms::owner_write))
    throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);
  if (lacks(to.parent_path(), fs::perms::owner_write)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);

  TempFile temp(to.parent_path());
  if (temp.fd() < 0) failWithErrno(errno, target);
  std::vector<char> buffer(kBufferSize);
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWithErrno(errno, source);
    if (n == 0) break;
    if (!writeAll(temp.fd(), buffer.data(), static_cast<std::size_t>(n))) failWithErrno(errno, target);
  }
  const struct timespec times[2] = {{0, UTIME_NOW}, sourceInfo.st_mtim};
  if (::fchmod(temp.fd(), 0644) != 0 || ::futimens(temp.fd(), times) != 0) failWithErrno(errno, target);
  if (temp.close() != 0) failWithErrno(errno, target);
  if (temp.renameTo(to) != 0) failWithErrno(errno, target);
}

}  // namespace sim
