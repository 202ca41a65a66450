/*
 * Prepares and cleans up the machine around a test: file associations in the registry, files and
 * folders, and Unix commands when running under Wine. Narrow paths are mostly converted from the
 * ANSI code page and handed to the wide API. An association is recorded before it is changed and
 * put back in reverse order when its object goes away. Setup steps throw StepFailed with the
 * system's error code, while the recursive clean-up goes on past what it cannot delete.
 */
#include "driver/system.h"

#include <windows.h>
#include <userenv.h>

#include <algorithm>
#include <sstream>

#include "driver/driver.h"

namespace e2e {
namespace {

std::string failed(const std::string& what, LONG code) {
  std::ostringstream s;
  s << "expected to " << what << ", it failed with error " << code;
  return s.str();
}

// Writes the unnamed value of a key, which the registry calls its default, and creates the key and
// missing parents first. The size is in bytes and includes the terminator: "ab" takes (2 + 1) * 2
// = 6.
void setDefault(const std::string& key, const std::string& value) {
  HKEY h = nullptr;
  LONG rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, fromAnsi(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr);
  if (rc != ERROR_SUCCESS) throw StepFailed(failed("create HKCR\\" + key, rc));
  const std::wstring v = fromAnsi(value);
  rc = RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                      static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(h);
  if (rc != ERROR_SUCCESS) throw StepFailed(failed("set HKCR\\" + key + " to " + quoted(value), rc));
}

bool keyExists(const std::string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, fromAnsi(key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

// An empty optional means that no default value could be read, which is different from a default
// that is an empty string. restore() relies on this difference to choose between deleting and
// writing back.
std::optional<std::string> readDefault(const std::string& key) {
  wchar_t buf[1024] = {};
  DWORD size = sizeof buf - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CLASSES_ROOT, fromAnsi(key).c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return toAnsi(buf);
}

void deleteDefault(const std::string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, fromAnsi(key).c_str(), 0, KEY_SET_VALUE, &h) != ERROR_SUCCESS) return;
  RegDeleteValueW(h, nullptr);
  RegCloseKey(h);
}

}  // namespace

// The state of all five keys is recorded before the first write, from the outermost to the
// innermost, because setting the command creates the levels above it as well.
Association::Association(const std::string& ext, const std::string& progId, const std::string& program,
                         const std::string& description) {
  const std::string command = progId + "\\shell\\open\\command";
  for (const std::string& path : {ext, progId, progId + "\\shell", progId + "\\shell\\open", command}) {
    const bool existed = keyExists(path);
    keys_.push_back({path, existed, existed ? readDefault(path) : std::nullopt});
  }
  try {
    setDefault(ext, progId);
    setDefault(progId, description);
    // The shell replaces %1 with the path of the opened file. Both parts are quoted so that spaces
    // do not split them: "c:\my app\a.exe" "%1".
    setDefault(command, "\"" + program + "\" \"%1\"");
  } catch (const StepFailed&) {
    // A constructor that throws gets no destructor call, so the keys written so far must be undone
    // here before the error goes on.
    restore();
    throw;
  }
}

Association::~Association() { restore(); }

// A key that was not there before is deleted, one that had a default gets it back, and one that
// had none loses the new one. A failure on one key does not stop the others, and clearing the list
// makes a second call do nothing.
void Association::restore() noexcept {
  // Inner keys first: a key that was made here goes with everything below it.
  for (auto k = keys_.rbegin(); k != keys_.rend(); ++k) {
    try {
      if (!k->existed) {
        deleteClassesKey(k->path);
      } else if (k->previous) {
        setDefault(k->path, *k->previous);
      } else {
        deleteDefault(k->path);
      }
    } catch (const StepFailed&) {
      // Undoing must not throw; what is left shows in the next test that meets it.
    }
  }
  keys_.clear();
}

void setProgIdDescription(const std::string& progId, const std::string& description) { setDefault(progId, description); }

void deleteClassesKey(const std::string& name) {
  // Deletes the key with everything below it. A key that is already gone counts as success, so
  // this can run before a test as well as after it.
  const LONG rc = RegDeleteTreeW(HKEY_CLASSES_ROOT, fromAnsi(name).c_str());
  if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) throw StepFailed(failed("delete HKCR\\" + name, rc));
}

std::string profileFolder() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    throw StepFailed(failed("open the process token", static_cast<LONG>(GetLastError())));
  }
  wchar_t buf[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  const BOOL ok = GetUserProfileDirectoryW(token, buf, &size);
  CloseHandle(token);
  if (!ok) throw StepFailed(failed("read the profile folder", static_cast<LONG>(GetLastError())));
  std::string path = toAnsi(buf);
  // A trailing backslash is removed, so the result has the same form however the system reports
  // it.
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

std::optional<std::string> readFile(const std::string& path) { return readFile(fromAnsi(path)); }
// A file that cannot be opened gives no value, while an empty file gives an empty string. Sharing
// for writing lets it read a file that another program still has open for output. The bytes come
// back as they are, without line-end conversion.
std::optional<std::string> readFile(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
  CloseHandle(h);
  return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) { writeFile(fromAnsi(path), bytes); }
// Replaces an existing file completely. Share mode 0 makes the call fail while anyone else has the
// file open.
void writeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw StepFailed(failed("create " + toUtf8(path), static_cast<LONG>(GetLastError())));
  DWORD written = 0;
  const BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  if (!ok || written != bytes.size()) throw StepFailed(failed("write " + toUtf8(path), static_cast<LONG>(GetLastError())));
}

// Asks only for attributes, so a folder of that name counts as well.
bool fileExists(const std::string& path) { return GetFileAttributesW(fromAnsi(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void removeFile(const std::string& path) {
  const std::wstring p = fromAnsi(path);
  if (GetFileAttributesW(p.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  // DeleteFileW refuses a read-only file, so the attribute is cleared first. A missing file has
  // already returned above without an error.
  SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!DeleteFileW(p.c_str())) throw StepFailed(failed("delete " + quoted(path), static_cast<LONG>(GetLastError())));
}

void setReadOnly(const std::string& path, bool readOnly) {
  const std::wstring p = fromAnsi(path);
  const DWORD attrs = GetFileAttributesW(p.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) throw StepFailed(failed("find " + quoted(path), static_cast<LONG>(GetLastError())));
  // Only the read-only bit changes; attributes such as hidden or archive stay as they were.
  const DWORD wanted = readOnly ? (attrs | FILE_ATTRIBUTE_READONLY) : (attrs & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  if (!SetFileAttributesW(p.c_str(), wanted)) {
    throw StepFailed(failed("make " + quoted(path) + (readOnly ? " read-only" : " writable"), static_cast<LONG>(GetLastError())));
  }
}

void makeFolder(const std::string& path) { makeFolder(fromAnsi(path)); }
void makeFolder(const std::wstring& path) {
  // Makes the last level only, so the parent must exist. A name that already exists is accepted.
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    throw StepFailed("expected to make the folder " + toUtf8(path) + ", error " + std::to_string(GetLastError()));
}

// Returns bare names without the folder, sorted by code unit so that the order does not depend on
// the file system. A folder that cannot be searched gives an empty list.
std::vector<std::wstring> folderNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

void removeTree(const std::string& path) { removeTree(fromAnsi(path)); }
void removeTree(const std::wstring& path) {
  // The names are collected first, so the search handle is closed before anything is deleted; an
  // open one could keep the folder from being removed. Contents go before the folder because
  // RemoveDirectoryW takes only empty folders.
  for (const std::wstring& name : folderNames(path)) {
    const std::wstring inside = path + L"\\" + name;
    const DWORD attributes = GetFileAttributesW(inside.c_str());
    SetFileAttributesW(inside.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) removeTree(inside);
    else DeleteFileW(inside.c_str());
  }
  RemoveDirectoryW(path.c_str());
}

std::string unixPath(const std::string& windowsPath) {
  using ToUnix = char*(CDECL*)(const WCHAR*);
  // The function exists only in Wine's kernel32, so it is looked up at run time, once, and a null
  // result means plain Windows. The string it returns belongs to the caller and is freed on the
  // process heap.
  static const auto toUnix =
      reinterpret_cast<ToUnix>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
  if (!toUnix) throw StepFailed("expected to run under Wine, which names the Unix path of " + quoted(windowsPath));
  char* unix = toUnix(fromAnsi(windowsPath).c_str());
  if (!unix) throw StepFailed("expected a Unix path for " + quoted(windowsPath));
  std::string out = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

void runUnix(const std::string& command) {
  // Wine starts a Unix program but gives no handle to wait on: the command leaves its exit
  // code in a file, and the file is waited for.
  char name[MAX_PATH] = {};
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "km", 0, name);
  // GetTempFileNameA creates the file to reserve the name. It must go, because its reappearance is
  // the sign that the command has finished.
  DeleteFileA(name);
  const std::string done = unixPath(name);
  // The parentheses run the command in a subshell, so an `exit 3` inside it still lets the code be
  // written. The code goes to a .tmp file that is then renamed, so the awaited name never appears
  // half written. The command stands inside double quotes and must not contain any itself.
  std::string line = "Z:\\bin\\sh -c \"(" + command + ") >/dev/null 2>&1; echo $? > '" + done + ".tmp'; mv '" + done +
                     ".tmp' '" + done + "'\"";
  std::wstring wline = fromAnsi(line);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, wline.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    throw StepFailed(failed("start the Unix command " + quoted(command), static_cast<LONG>(GetLastError())));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (!waitUntil([&] { return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES; }, Millis{30000}))
    throw StepFailed("expected the Unix command " + quoted(command) + " to finish, it did not in 30 s");
  const auto code = readFile(std::string(name));
  DeleteFileA(name);
  // std::stoi stops at the newline that echo adds, so "0\n" reads as 0 and "127\n" as 127.
  if (!code || std::stoi(*code) != 0)
    throw StepFailed("expected the Unix command " + quoted(command) + " to succeed, it exited with " + (code ? *code : "?"));
}

}  // namespace e2e
