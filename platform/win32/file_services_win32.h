#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "files/file_services.h"
#include "win32/owners_win32.h"

namespace win32 {

class NewFile;

// The file services on the real file system. Paths are in the process's ANSI code page; the copy
// goes through the wide functions, so that a path of any length that the system can write is
// copied.
class Win32FileServices : public files::FileServices {
 public:
  ~Win32FileServices() override;
  void closeAll() override;
  void openForOutput(const std::string& path) override;
  void printLine(const std::string& text) override;
  void openForInput(const std::string& path) override;
  void makeDirectory(const std::string& path) override;
  void copyFile(const std::string& source, const std::string& target) override;
  void finishCopies(const std::string& folder) noexcept override;

 private:
  void pour(HANDLE in, HANDLE out, const std::string& source, const std::string& target);
  bool sameBytes(HANDLE a, HANDLE b);
  bool mayShareFiles(const std::wstring& sourceFolder, const std::wstring& targetFolder);
  bool isTheSourceOrItsBytes(HANDLE in, const std::wstring& target);
  void openWorkFile(const std::wstring& targetFolder, std::optional<NewFile>& out, const std::string& target);

  UniqueFile open_;                  // file number 1
  std::unique_ptr<char[]> buffer_;   // the copy's buffer, made on first use
  std::unique_ptr<char[]> other_;    // a second one, to compare two files
  std::set<std::wstring> workFolders_;  // the working folders this run has made or found
  std::map<std::wstring, bool> folderPairs_;  // source folder | target folder -> mayShareFiles
  unsigned workFiles_ = 0;
};

}  // namespace win32
