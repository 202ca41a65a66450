#pragma once
// What the tests arrange around a program: file associations in HKEY_CLASSES_ROOT and files on
// the Windows side. Paths are Windows paths, texts ANSI.
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// HKCR\<ext> -> <progId> -> shell\open\command = "\"<program>\" \"%1\"". The program path is
// quoted because the shell cuts an unquoted one at its first space. An empty description leaves
// the ProgID without a type name. On destruction every key it made is deleted and every default
// value it changed gets its previous value back, so existing classes (the prefix's "rtffile")
// may be borrowed for a test.
class Association {
 public:
  Association(const std::string& ext, const std::string& progId, const std::string& program,
              const std::string& description = {});
  Association(Association&& other) noexcept = default;
  Association& operator=(Association&&) = delete;
  Association(const Association&) = delete;
  Association& operator=(const Association&) = delete;
  ~Association();

 private:
  struct KeyState {
    std::string path;
    bool existed = false;
    std::optional<std::string> previous;  // its default value before, when it had one
  };
  void restore() noexcept;
  std::vector<KeyState> keys_;  // outer keys first
};

// Sets the default value of HKCR\<progId>, the type name that the shell shows for its files.
void setProgIdDescription(const std::string& progId, const std::string& description);
// Deletes HKCR\<name> with its subkeys; nothing happens when it does not exist.
void deleteClassesKey(const std::string& name);

// The user's profile folder as Windows reports it, without a trailing backslash.
std::string profileFolder();
// The file's bytes, or nothing when it cannot be read (missing).
std::optional<std::string> readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// The same for paths with letters outside the code page.
std::optional<std::string> readFile(const std::wstring& path);
void writeFile(const std::wstring& path, const std::string& bytes);
bool fileExists(const std::string& path);
// Removes the file (clearing its read-only attribute first); nothing happens when it is missing.
void removeFile(const std::string& path);
void setReadOnly(const std::string& path, bool readOnly);
// Makes the folder; nothing happens when it exists.
void makeFolder(const std::string& path);
void makeFolder(const std::wstring& path);
// Removes the folder with everything in it, whatever their names; nothing happens when it is missing.
void removeTree(const std::string& path);
void removeTree(const std::wstring& path);
// The names in a folder, "." and ".." left out, sorted; none when it cannot be read.
std::vector<std::wstring> folderNames(const std::wstring& folder);

// The Unix path behind a Windows path, from Wine.
std::string unixPath(const std::string& windowsPath);
// Runs a shell command on the Unix side (mount, truncate) and waits for it; throws when it fails.
void runUnix(const std::string& command);

}  // namespace e2e
