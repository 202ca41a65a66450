/*
 * Turns the Windows paths a program uses into host paths in two steps: absolute() builds a full
 * path, using the current folder where needed, then toHost() swaps the drive for its mapped
 * folder. The keys of drives_ are lower case, so each lookup lowers its letter first.
 */
#include "sim/drives.h"


#include "failure.h"
#include "ui/paths.h"

namespace sim {
namespace {

using ui::hasDrive;
using ui::isRooted;
using ui::lowerCase;

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    // Empty pieces are dropped, so doubled, leading and trailing separators vanish: \a\\b/ gives a
    // and b.
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

void Drives::map(char letter, const std::filesystem::path& hostRoot, std::string label, bool ready) {
  drives_[lowerCase(letter)] = Entry{hostRoot, std::move(label), ready};
}

std::vector<ui::Drive> Drives::list() const {
  std::vector<ui::Drive> out;
  for (const auto& [letter, e] : drives_) out.push_back(ui::Drive{letter, e.label});
  return out;
}

bool Drives::ready(char letter) const {
  auto it = drives_.find(lowerCase(letter));
  return it != drives_.end() && it->second.ready;
}

std::string Drives::absolute(const std::string& windowsPath) const {
  std::string drive;
  std::string rest;
  std::vector<std::string> parts;
  if (hasDrive(windowsPath)) {
    drive = windowsPath.substr(0, 2);
    rest = windowsPath.substr(2);
    // A path like d:sub starts from the current folder only if that is on the same drive,
    // otherwise from the drive's root.
    if (!isRooted(rest) && hasDrive(current_) && lowerCase(current_[0]) == lowerCase(drive[0])) parts = split(current_.substr(2));
  } else {
    drive = current_.substr(0, 2);
    rest = windowsPath;
    if (!isRooted(rest)) parts = split(current_.substr(2));
  }
  for (const auto& part : split(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root, .. is ignored. With c:\work current, ..\a\.\b drops work and gives c:\a\b.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out = drive + "\\";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
  return out;
}

std::filesystem::path Drives::toHost(const std::string& windowsPath) const {
  const std::string full = absolute(windowsPath);
  auto it = drives_.find(lowerCase(full[0]));
  if (it == drives_.end() || !it->second.ready)
    throw platform::Failure(platform::kDeviceUnavailable, "Drive " + std::string{lowerCase(full[0]), ':'} + " is not ready.");
  std::filesystem::path host = it->second.root;
  // Since .. is already resolved, c:\..\x becomes x directly under the mapped root.
  for (const auto& part : split(full.substr(2))) host /= part;
  return host;
}

}  // namespace sim
