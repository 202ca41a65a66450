/*
 * Answers the folder lists' questions about drives, folders and files by mapping simulated paths
 * to host directories through drives_. Both subfolders and files read a directory through list,
 * which turns a missing or unreadable folder into a Failure, then filter the entries by type and
 * sort the names.
 */
#include "sim/volumes_sim.h"

#include <algorithm>
#include <filesystem>

#include "failure.h"
#include "ui/folder_lists.h"
#include "ui/list_box.h"

namespace sim {
namespace fs = std::filesystem;
using platform::Failure;

namespace {

// A folder is readable when its permission bits say so; the tests may run as root, whom the
// kernel would let through, so the bits are tested rather than the open.
bool readable(const fs::path& folder) {
  std::error_code ec;
  const auto perms = fs::status(folder, ec).permissions();
  return (perms & fs::perms::owner_read) != fs::perms::none && (perms & fs::perms::owner_exec) != fs::perms::none;
}

}  // namespace

std::vector<ui::Drive> HostVolumes::drives() { return drives_.list(); }

std::string HostVolumes::currentFolder() { return drives_.currentFolder(); }

std::string HostVolumes::resolveFolder(const std::string& base, const std::string& text) {
  // folderPathFrom may leave a bare drive, so absolute has to complete the path. With base "c:\a",
  // the text "b" becomes "c:\a\b", while "d: [X]" becomes "d:" first.
  const std::string full = drives_.absolute(ui::folderPathFrom(base, text));
  std::error_code ec;
  // With an error_code, a failed query counts as no directory, so it ends in the same Failure
  // instead of a filesystem_error.
  if (!fs::is_directory(drives_.toHost(full), ec)) throw Failure(platform::kPathNotFound, "The folder " + full + " does not exist.");
  return full;
}

std::vector<std::string> HostVolumes::subfolders(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : list(folder))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  // Directory iteration gives no particular order, so the names are sorted here.
  std::sort(names.begin(), names.end(), ui::lessNoCase);
  return names;
}

std::vector<std::string> HostVolumes::files(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  for (const auto& entry : list(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && ui::matchesPattern(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), ui::lessNoCase);
  return names;
}

std::vector<fs::directory_entry> HostVolumes::list(const std::string& folder) {
  const fs::path host = drives_.toHost(folder);
  std::error_code ec;
  if (!fs::is_directory(host, ec)) throw Failure(platform::kPathNotFound, "The folder " + folder + " does not exist.");
  std::vector<fs::directory_entry> entries;
  if (readable(host))
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  // An unreadable folder skipped the loop with ec still clear, hence the second test. An error
  // partway through the loop sets ec, and the rows gathered so far are dropped rather than
  // returned as a complete list.
  if (!readable(host) || ec) throw Failure(platform::kPathFileAccess, "The folder " + folder + " cannot be read.");
  return entries;
}

}  // namespace sim
