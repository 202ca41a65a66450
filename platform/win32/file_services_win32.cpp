#include "win32/file_services_win32.h"

#include <windows.h>
#include <winternl.h>

#include <string>

#include "failure.h"

namespace win32 {
namespace {

using platform::Failure;

// Large enough that a big file costs no more than the system's own copy; fixed, so the memory a
// copy takes does not grow with the file.
constexpr DWORD kBufferSize = 1024 * 1024;

// The runtime's code for a Windows error, with a sentence a user can read.
[[noreturn]] void fail(DWORD error, const std::string& path) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      throw Failure(platform::kFileNotFound, "File not found: " + path);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
      throw Failure(platform::kPathNotFound, "Path not found: " + path);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      throw Failure(platform::kPermissionDenied, "Permission denied: " + path);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      throw Failure(platform::kDiskFull, "Disk full: " + path);
    case ERROR_NOT_READY:
      throw Failure(platform::kDeviceUnavailable, "Device unavailable: " + path);
    default:
      throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
  }
}

[[noreturn]] void failLast(const std::string& path) { fail(GetLastError(), path); }

bool has(const std::string& path, DWORD attribute) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute);
}
bool isFolder(const std::string& path) { return has(path, FILE_ATTRIBUTE_DIRECTORY); }

// A handle closed on every way out.
class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  bool close() {
    const bool ok = !valid() || CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

// The file's index on its volume: a cheap first test, since the volume serial that a full
// identity needs is slow to get (under Wine it asks the mount manager).
bool fileIndex(HANDLE h, LONGLONG& index) {
  IO_STATUS_BLOCK io{};
  FILE_INTERNAL_INFORMATION info{};
  if (NtQueryInformationFile(h, &io, &info, sizeof info, FileInternalInformation) != 0) return false;
  index = info.IndexNumber.QuadPart;
  return true;
}

// Whether two open handles are one file: the volume and the file index name it, whatever the path.
bool sameFile(HANDLE a, HANDLE b) {
  LONGLONG ia = 0, ib = 0;
  if (fileIndex(a, ia) && fileIndex(b, ib) && ia != ib) return false;
  BY_HANDLE_FILE_INFORMATION x{}, y{};
  return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);  // "c:\"
  return path.substr(0, slash);
}

// The temporary copy beside the target; deleted unless it has been moved into the target's place.
class TempFile {
 public:
  explicit TempFile(const std::string& folder) {
    const std::string prefix = (folder.back() == '\\' ? folder : folder + "\\") + "~kmx" +
                               std::to_string(GetCurrentProcessId()) + "-";
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
      std::string name = prefix + std::to_string(GetTickCount() + attempt) + ".tmp";
      HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        handle_ = h;
        name_ = std::move(name);
        return;
      }
      if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
  }
  ~TempFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!name_.empty()) DeleteFileA(name_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  HANDLE handle() const { return handle_; }
  bool close() {
    const bool ok = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }
  bool moveTo(const std::string& target) {
    if (!MoveFileExA(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
    name_.clear();
    return true;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::string name_;
};

}  // namespace

Win32FileServices::~Win32FileServices() {
  if (open_) CloseHandle(static_cast<HANDLE>(open_));
}

void Win32FileServices::closeAll() {
  if (open_) CloseHandle(static_cast<HANDLE>(open_));
  open_ = nullptr;
}

void Win32FileServices::openForOutput(const std::string& path) {
  if (open_) throw Failure(platform::kFileAlreadyOpen, "File already open");
  // Tested here as well as by the open, which Wine lets through for a read-only file when the
  // process may write it anyway.
  if (has(path, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) failLast(path);
  open_ = h;
}

void Win32FileServices::printLine(const std::string& text) {
  if (!open_) throw Failure(platform::kBadFileNameOrNumber, "Bad file name or number");
  const std::string line = text + "\r\n";
  DWORD written = 0;
  if (!WriteFile(static_cast<HANDLE>(open_), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
      written != line.size())
    throw Failure(platform::kDiskFull, "Disk full");
}

void Win32FileServices::openForInput(const std::string& path) {
  if (open_) throw Failure(platform::kFileAlreadyOpen, "File already open");
  if (isFolder(path)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
  // Deny writers: a file another program is writing counts as locked.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) failLast(path);
  open_ = h;
}

void Win32FileServices::makeDirectory(const std::string& path) {
  if (CreateDirectoryA(path.c_str(), nullptr)) return;
  const DWORD error = GetLastError();
  fail(error == ERROR_ALREADY_EXISTS ? ERROR_ACCESS_DENIED : error, path);
}

void Win32FileServices::copyFile(const std::string& source, const std::string& target) {
  if (isFolder(source)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + source);
  Handle in(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                        nullptr));
  if (!in.valid()) failLast(source);

  // One file by two paths (the case of a letter, another drive letter for the same volume, a
  // short name): it is already where it should be, and copying it onto itself could only harm it.
  {
    Handle existing(CreateFileA(target.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (existing.valid() && sameFile(in.get(), existing.get())) return;
  }

  const DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);
    // Replacing by a rename would go through, under Wine even for a read-only file; Windows
    // refuses to write one, and so does the copy.
    if (attributes & FILE_ATTRIBUTE_READONLY) throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);
  }

  TempFile temp(folderOf(target));
  if (temp.handle() == INVALID_HANDLE_VALUE) failLast(target);
  if (!buffer_) buffer_.reset(new char[kBufferSize]);  // once, and not cleared: every byte is read into first
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in.get(), buffer_.get(), kBufferSize, &got, nullptr)) failLast(source);
    if (got == 0) break;
    DWORD written = 0;
    if (!WriteFile(temp.handle(), buffer_.get(), got, &written, nullptr)) failLast(target);
    if (written != got) fail(ERROR_DISK_FULL, target);
  }
  // The copy carries the source's last-write time, as Windows' own copy does.
  FILETIME lastWrite{};
  if (!GetFileTime(in.get(), nullptr, nullptr, &lastWrite) || !SetFileTime(temp.handle(), nullptr, nullptr, &lastWrite))
    failLast(target);
  if (!temp.close()) failLast(target);
  in.close();
  if (!temp.moveTo(target)) failLast(target);
}

}  // namespace win32
