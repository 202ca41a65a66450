#include "win32/file_services_win32.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win32/owners_win32.h"
#include "win32/text_win32.h"

#include "failure.h"
#include "files/work_files.h"

namespace win32 {
namespace {

using platform::Failure;

// The size the system's own copy uses: measured under Wine, a 1 MiB buffer made 256 MiB files a
// quarter slower. Fixed, so the memory a copy takes does not grow with the file.
constexpr DWORD kBufferSize = 64 * 1024;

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

// The copy's working files live in a folder of their own inside the target's folder, so that
// making one costs no look-up among the target folder's many names, and so that what a copy cut
// short leaves is found again.
const std::wstring kWorkFolder = wide(std::string(files::kWorkFolderName));
constexpr const wchar_t* kWorkPattern = L"~kmx*.tmp";

std::wstring inFolder(const std::wstring& folder, const std::wstring& name) {
  return !folder.empty() && folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

std::wstring folderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return path;
  // A drive's root keeps its backslash: without it, "\\?\c:" names the volume.
  if (slash > 0 && path[slash - 1] == L':') return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

// The file's index on its volume.
bool fileIndex(HANDLE h, LONGLONG& index) {
  IO_STATUS_BLOCK io{};
  FILE_INTERNAL_INFORMATION info{};
  if (NtQueryInformationFile(h, &io, &info, sizeof info, FileInternalInformation) != 0) return false;
  index = info.IndexNumber.QuadPart;
  return true;
}

// While a file is being written it is marked for deletion, so that a copy that fails, or a
// process that is killed, leaves none of it; the mark comes off once the file is whole.
bool markForDeletion(HANDLE h, bool marked) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = marked;
  return SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

}  // namespace

// A file the copy writes: deleted when it is closed before it has been kept.
class NewFile {
 public:
  // A target in its own place is marked for deletion while it is written, so that not even a
  // killed process leaves a part of it as a client file. A working file needs no mark: what a
  // killed copy leaves of it in the working folder is cleared away by the next run.
  enum class Mark { WhileWritten, OnFailure };

  // CREATE_NEW, with no sharing: nobody else opens it, or deletes it, while it is written.
  NewFile(const std::wstring& path, Mark mark)
      : file_(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)),
        marked_(mark == Mark::WhileWritten) {
    if (file_ && marked_ && !markForDeletion(file_.get(), true)) {
      const DWORD error = GetLastError();
      file_.reset();  // an unmarked, empty file: nothing of it should stay
      DeleteFileW(path.c_str());
      SetLastError(error);
    }
  }
  ~NewFile() {
    if (file_ && !kept_) markForDeletion(file_.get(), true);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  explicit operator bool() const { return static_cast<bool>(file_); }
  HANDLE get() const { return file_.get(); }
  bool makeWhole() { return !marked_ || markForDeletion(file_.get(), false); }
  // Puts the file, open as it is, in the place of `target`: nobody can take it away in between.
  bool renameOver(const std::wstring& target) {
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + (target.size() + 1) * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), rename->FileName);
    return SetFileInformationByHandle(file_.get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != FALSE;
  }
  // The file stays once it is closed: it is whole and where it belongs.
  bool keepAndClose() {
    kept_ = true;
    return file_.reset();
  }

 private:
  UniqueFile file_;
  bool marked_;
  bool kept_ = false;
};

// ---- The copy's working folders ------------------------------------------------------------

// Opens a new working file for a copy into `targetFolder`, in that folder's working folder. The
// folder is made when missing, also when another run's tidying has just taken it away, and a
// name that a killed copy left (a process number used again) is passed over.
void Win32FileServices::openWorkFile(const std::wstring& targetFolder, std::optional<NewFile>& out, const std::string& target) {
  const std::wstring work = inFolder(targetFolder, kWorkFolder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!workFolders_.count(work)) {
      if (!CreateDirectoryW(work.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) failLast(target);
      workFolders_.insert(work);
    }
    const std::wstring name = L"~kmx" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++workFiles_) + L".tmp";
    out.emplace(inFolder(work, name), NewFile::Mark::OnFailure);
    if (*out) return;
    const DWORD error = GetLastError();
    if (error == ERROR_PATH_NOT_FOUND) workFolders_.erase(work);
    else if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) fail(error, target);
  }
  fail(ERROR_ACCESS_DENIED, target);
}

void Win32FileServices::finishCopies(const std::string& folder) noexcept {
  try {
    const std::wstring target = longPath(folder);
    const std::wstring work = inFolder(target, kWorkFolder);
    workFolders_.erase(work);
    folderPairs_.clear();
    // Only the copy service's own files, and only those that no running copy holds open: the
    // delete of a file that another copy is writing fails, and that file stays.
    for (const std::wstring& in : {work, target}) {
      WIN32_FIND_DATAW data{};
      UniqueFind find(FindFirstFileW(inFolder(in, kWorkPattern).c_str(), &data));
      if (!find) continue;
      do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && files::isWorkFileName(std::wstring_view(data.cFileName)))
          DeleteFileW(inFolder(in, data.cFileName).c_str());
      } while (FindNextFileW(find.get(), &data));
    }
    RemoveDirectoryW(work.c_str());  // fails, and stays, while anything is left in it
  } catch (...) {
    // Tidying up never stands in the way of what the run tells the user.
  }
}

Win32FileServices::~Win32FileServices() = default;

void Win32FileServices::closeAll() { open_.reset(); }

void Win32FileServices::openForOutput(const std::string& path) {
  if (open_) throw Failure(platform::kFileAlreadyOpen, "File already open");
  // Tested here as well as by the open, which Wine lets through for a read-only file when the
  // process may write it anyway.
  if (has(path, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
  open_.reset(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!open_) failLast(path);
}

void Win32FileServices::printLine(const std::string& text) {
  if (!open_) throw Failure(platform::kBadFileNameOrNumber, "Bad file name or number");
  const std::string line = text + "\r\n";
  DWORD written = 0;
  if (!WriteFile(open_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) || written != line.size())
    throw Failure(platform::kDiskFull, "Disk full");
}

void Win32FileServices::openForInput(const std::string& path) {
  if (open_) throw Failure(platform::kFileAlreadyOpen, "File already open");
  if (isFolder(path)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + path);
  // Deny writers: a file another program is writing counts as locked.
  open_.reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!open_) failLast(path);
}

void Win32FileServices::makeDirectory(const std::string& path) {
  if (CreateDirectoryA(path.c_str(), nullptr)) return;
  const DWORD error = GetLastError();
  fail(error == ERROR_ALREADY_EXISTS ? ERROR_ACCESS_DENIED : error, path);
}

// Copies the source's bytes into `out` with the source's last-write time, from the start.
void Win32FileServices::pour(HANDLE in, HANDLE out, const std::string& source, const std::string& target) {
  if (!buffer_) buffer_.reset(new char[kBufferSize]);  // once, and not cleared: every byte is read into first
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, buffer_.get(), kBufferSize, &got, nullptr)) failLast(source);
    if (got == 0) break;
    DWORD written = 0;
    if (!WriteFile(out, buffer_.get(), got, &written, nullptr)) failLast(target);
    if (written != got) fail(ERROR_DISK_FULL, target);
    if (got < kBufferSize) break;  // a short read of a file is its end: no call to learn it
  }
  // The copy carries the source's last-write time, as Windows' own copy does.
  FILETIME lastWrite{};
  if (!GetFileTime(in, nullptr, nullptr, &lastWrite) || !SetFileTime(out, nullptr, nullptr, &lastWrite)) failLast(target);
}

// Whether the two open files hold the same bytes. Both are read from their start.
bool Win32FileServices::sameBytes(HANDLE a, HANDLE b) {
  LARGE_INTEGER sizeA{}, sizeB{};
  if (!GetFileSizeEx(a, &sizeA) || !GetFileSizeEx(b, &sizeB) || sizeA.QuadPart != sizeB.QuadPart) return false;
  if (!buffer_) buffer_.reset(new char[kBufferSize]);
  if (!other_) other_.reset(new char[kBufferSize]);
  const LARGE_INTEGER start{};
  if (!SetFilePointerEx(a, start, nullptr, FILE_BEGIN) || !SetFilePointerEx(b, start, nullptr, FILE_BEGIN)) return false;
  for (LONGLONG left = sizeA.QuadPart; left > 0;) {
    const DWORD want = static_cast<DWORD>(std::min<LONGLONG>(left, kBufferSize));
    DWORD gotA = 0, gotB = 0;
    if (!ReadFile(a, buffer_.get(), want, &gotA, nullptr) || !ReadFile(b, other_.get(), want, &gotB, nullptr) ||
        gotA != want || gotB != want || std::memcmp(buffer_.get(), other_.get(), want) != 0)
      return false;
    left -= want;
  }
  return true;
}

// Whether a name in the target's folder may lead to a file of the source's folder: the two
// folders are one folder by two paths (the case of a letter, another drive letter, a link), or
// cannot be told apart. Elsewhere no target can be the source: a file of the same name in
// another folder is another name at least, and replacing that name leaves the source as it is.
// Asked once per pair of folders in a run.
bool Win32FileServices::mayShareFiles(const std::wstring& sourceFolder, const std::wstring& targetFolder) {
  const std::wstring key = sourceFolder + L'|' + targetFolder;
  if (const auto known = folderPairs_.find(key); known != folderPairs_.end()) return known->second;
  const auto index = [](const std::wstring& folder, LONGLONG& out) {
    UniqueFile f(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return f && fileIndex(f.get(), out);
  };
  LONGLONG a = 0, b = 0;
  const bool may = !index(sourceFolder, a) || !index(targetFolder, b) || a == b;
  folderPairs_[key] = may;
  return may;
}

// Whether copying the open source to `target` would change nothing: the target is the same file
// or holds the same bytes. A file index alone does not prove one file, since two volumes can
// share serial and index (cloned disks), so when the indexes agree the bytes decide; equal bytes
// lose nothing. Leaves the source at its start.
bool Win32FileServices::isTheSourceOrItsBytes(HANDLE in, const std::wstring& target) {
  UniqueFile there(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LONGLONG sourceIndex = 0, targetIndex = 0;
  const bool same = there && fileIndex(in, sourceIndex) && fileIndex(there.get(), targetIndex) && sourceIndex == targetIndex &&
                    sameBytes(in, there.get());
  const LARGE_INTEGER start{};
  SetFilePointerEx(in, start, nullptr, FILE_BEGIN);
  return same;
}

void Win32FileServices::copyFile(const std::string& source, const std::string& target) {
  if (isFolder(source)) throw Failure(platform::kPathFileAccess, "Path/File access error: " + source);
  const std::wstring from = longPath(source);
  UniqueFile in(CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) failLast(source);
  const std::wstring to = longPath(target);

  // No file of that name yet (every file of a first run): the copy is written in its place.
  if (NewFile out(to, NewFile::Mark::WhileWritten); out) {
    pour(in.get(), out.get(), source, target);
    if (!out.makeWhole() || !out.keepAndClose()) failLast(target);
    return;
  }
  if (const DWORD error = GetLastError(); error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) fail(error, target);

  WIN32_FILE_ATTRIBUTE_DATA there{};
  if (!GetFileAttributesExW(to.c_str(), GetFileExInfoStandard, &there)) failLast(target);
  if (there.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);
  // The source itself by another path: nothing to copy.
  if (mayShareFiles(folderOf(from), folderOf(to)) && isTheSourceOrItsBytes(in.get(), to)) return;
  // Replacing by a rename would go through, under Wine even for a read-only file; Windows
  // refuses to write one, and so does the copy.
  if (there.dwFileAttributes & FILE_ATTRIBUTE_READONLY) throw Failure(platform::kPathFileAccess, "Path/File access error: " + target);

  // A file of that name is there: the copy is made whole in the working folder first, then takes
  // its place in one step, so the old file stays whole until the new one is.
  std::optional<NewFile> out;
  openWorkFile(folderOf(to), out, target);
  pour(in.get(), out->get(), source, target);
  in.reset();
  if (!out->makeWhole()) failLast(target);
  if (!out->renameOver(to)) failLast(target);
  out->keepAndClose();
}

}  // namespace win32
