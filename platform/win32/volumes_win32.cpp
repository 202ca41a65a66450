/*
 * Answers questions about drives and folders from the live file system and turns Windows error
 * codes into Failure exceptions that a user can read. Listing goes through one helper that
 * collects a folder's raw entries; the public methods then filter and sort them. Typed paths are
 * made absolute and checked before they are returned, so the result named an existing folder at
 * that moment. Calls that may touch a drive without a medium run while the system's own error
 * boxes are switched off, and the old error mode comes back on the way out, also when a Failure is
 * thrown.
 */
#include "win32/volumes_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "failure.h"
#include "ui/folder_lists.h"
#include "ui/list_box.h"
#include "win32/owners_win32.h"
#include "win32/text_win32.h"

namespace win32 {
namespace {

using platform::Failure;

using ui::hasDrive;
using ui::lowerCase;
using ui::withBackslash;

// No "insert a disk" box from the system while a drive without a medium is asked about: the
// caller answers with a message of its own.
class QuietDriveErrors {
 public:
  // SetErrorMode replaces the mode of the whole process and returns the old one. Keeping that
  // value lets scopes nest: an inner object puts back what the outer one had set.
  QuietDriveErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
  ~QuietDriveErrors() { SetErrorMode(previous_); }
  QuietDriveErrors(const QuietDriveErrors&) = delete;
  QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

 private:
  UINT previous_;
};

// Sorts system errors into three kinds: device, missing path, no access. Callers also pass codes
// they chose themselves, such as ERROR_DIRECTORY for a path that exists but is a file, which ends
// as "does not exist". The device message uses only the first character, so `folder` must not be
// empty.
[[noreturn]] void failFolder(DWORD error, const std::string& folder) {
  switch (error) {
    case ERROR_NOT_READY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DEV_NOT_EXIST:
      throw Failure(platform::kDeviceUnavailable, "Drive " + std::string{lowerCase(folder[0]), ':'} + " is not ready.");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      throw Failure(platform::kPathNotFound, "The folder " + folder + " does not exist.");
    default:
      throw Failure(platform::kPathFileAccess, "The folder " + folder + " cannot be read.");
  }
}

struct Entry {
  std::string name;
  bool folder = false;
};

// Every entry of a folder but "." and "..". The wide search gives every name as it is; in the
// program's code page it survives whole when that is UTF-8.
std::vector<Entry> entries(const std::string& folder, const std::string& pattern) {
  QuietDriveErrors quiet;
  std::vector<Entry> found;
  WIN32_FIND_DATAW data{};
  UniqueFind find(FindFirstFileW(wide(withBackslash(folder) + pattern).c_str(), &data));
  if (!find) {
    const DWORD error = GetLastError();
    // Nothing matches: an empty list, once the folder is known to be there.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) {
      // A failed search alone does not tell an empty match from a missing folder, so the folder
      // itself is asked about.
      const DWORD attributes = GetFileAttributesA(folder.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return found;
      failFolder(attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY, folder);
    }
    failFolder(error, folder);
  }
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") found.push_back({narrow(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(find.get(), &data));
  // The loop also ends when reading breaks off midway; only ERROR_NO_MORE_FILES means the list is
  // complete.
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) failFolder(error, folder);
  return found;
}

}  // namespace

std::vector<ui::Drive> Win32Volumes::drives() {
  QuietDriveErrors quiet;
  std::vector<ui::Drive> out;
  // A root such as "c:\" takes four characters with its terminator, so 26 letters need 26 * 4 + 1
  // = 105 of the 512.
  std::string roots(512, '\0');
  const DWORD length = GetLogicalDriveStringsA(static_cast<DWORD>(roots.size()), roots.data());
  if (length == 0 || length > roots.size()) return out;
  // The roots stand one after another, each ended by a null, and an empty string ends the list.
  for (const char* root = roots.c_str(); *root; root += std::strlen(root) + 1) {
    ui::Drive drive{lowerCase(root[0]), {}};
    char label[MAX_PATH + 1] = {};
    // A drive without a medium has no label to show.
    if (GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0)) drive.label = label;
    out.push_back(drive);
  }
  return out;
}

std::string Win32Volumes::currentFolder() {
  std::string folder(MAX_PATH, '\0');
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
  // A buffer that is too small yields the size needed with the terminator, a large enough one the
  // length without it. For a folder of 300 characters the first call gives 301, the second 300,
  // and the last resize drops the null.
  if (length > folder.size()) {
    folder.resize(length);
    length = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
  }
  folder.resize(length);
  return folder;
}

std::string Win32Volumes::resolveFolder(const std::string& base, const std::string& text) {
  const std::string path = ui::folderPathFrom(base, text);

  std::string full(MAX_PATH, '\0');
  DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length > full.size()) {
    full.resize(length);
    length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0) failFolder(GetLastError(), path);
  full.resize(length);
  // "c:\data\" loses its backslash, but "c:\" has three characters and keeps it, because "c:"
  // alone would mean the current folder of that drive.
  if (full.size() > 3 && full.back() == '\\') full.pop_back();

  QuietDriveErrors quiet;
  const std::string root = full.substr(0, 3);
  // The drive is asked before the folder, so an empty drive is reported as not ready and not as a
  // missing folder.
  if (hasDrive(full) && (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR ||
                         !GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0)))
    failFolder(ERROR_NOT_READY, full);
  const DWORD attributes = GetFileAttributesA(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) failFolder(GetLastError(), full);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) failFolder(ERROR_DIRECTORY, full);
  return full;
}

std::vector<std::string> Win32Volumes::subfolders(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : entries(folder, "*"))
    if (e.folder) names.push_back(e.name);
  std::sort(names.begin(), names.end(), ui::lessNoCase);
  return names;
}

std::vector<std::string> Win32Volumes::files(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  // FindFirstFileA also matches short names ("a.kmxy" as "A~1.KMX"): the long name decides.
  for (const auto& e : entries(folder, pattern))
    if (!e.folder && ui::matchesPattern(e.name, pattern)) names.push_back(e.name);
  std::sort(names.begin(), names.end(), ui::lessNoCase);
  return names;
}

}  // namespace win32
