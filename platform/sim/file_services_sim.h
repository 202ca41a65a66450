#pragma once
// File services on host folders behind the simulated drive map, with failures injectable.
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "files/file_services.h"
#include "sim/drives.h"

namespace sim {

enum class FileOp { CloseAll, OpenForOutput, PrintLine, OpenForInput, MakeDirectory, CopyFile };

class SimFileServices : public files::FileServices {
 public:
  explicit SimFileServices(Drives& drives) : drives_(drives) {}
  ~SimFileServices() override;

  void closeAll() override;
  void openForOutput(const std::string& path) override;
  void printLine(const std::string& text) override;
  void openForInput(const std::string& path) override;
  void makeDirectory(const std::string& path) override;
  void copyFile(const std::string& source, const std::string& target) override;
  void finishCopies(const std::string& folder) noexcept override;

  // Every call of `op` fails with `code` (before touching anything) until cleared.
  void failAlways(FileOp op, int code) { failures_[op] = code; }
  // The next call of `op` fails with `code`.
  void failOnce(FileOp op, int code) { once_[op] = code; }
  void clearFailures() { failures_.clear(); once_.clear(); }

  bool fileOpen() const { return open_ != nullptr; }

 private:
  void maybeFail(FileOp op);

  Drives& drives_;
  std::FILE* open_ = nullptr;
  std::map<FileOp, int> failures_;
  std::map<FileOp, int> once_;
  unsigned workFiles_ = 0;
};

}  // namespace sim
