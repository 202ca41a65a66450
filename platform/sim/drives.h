#pragma once
// Drive letters of the simulated Windows, each mapped to a host folder, so that handlers' Windows
// paths ("c:\2020 Kestrelmark") work unchanged in the unit tests.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ui/volumes.h"

namespace sim {

class Drives {
 public:
  // Maps a drive letter (either case) to a host folder. A drive mapped with ready=false is
  // listed but cannot be read (no medium).
  void map(char letter, const std::filesystem::path& hostRoot, std::string label = {}, bool ready = true);
  std::vector<ui::Drive> list() const;
  bool ready(char letter) const;

  // The simulated current folder, a full Windows path ("c:\work"); "c:\" at first.
  const std::string& currentFolder() const { return current_; }
  void setCurrentFolder(std::string windowsPath) { current_ = std::move(windowsPath); }

  // The full Windows path a path names: relative ones are taken from the current folder;
  // "." and ".." are resolved; backslash only at a drive's root. Case is kept.
  std::string absolute(const std::string& windowsPath) const;
  // The host path behind a Windows path. Throws platform::Failure(68) for an unmapped or
  // not-ready drive.
  std::filesystem::path toHost(const std::string& windowsPath) const;

 private:
  struct Entry {
    std::filesystem::path root;
    std::string label;
    bool ready = true;
  };
  std::map<char, Entry> drives_;  // lower-case letters
  std::string current_ = "c:\\";
};

}  // namespace sim
