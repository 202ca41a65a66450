/*
 * Translates Windows paths into host paths in two stages: absolute() turns a path into a full one
 * with text operations alone, then toHost() looks up its drive and appends the remaining parts to
 * that drive's host folder. Drive letters are lowered on storing and on lookup, so either case
 * finds the same entry.
 */
#include "sim/drives.h"

#include <cctype>

#include "failure.h"

namespace sim {
namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool hasDrive(const std::string& p) { return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])); }

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == '\\' || c == '/') {
      // Empty parts are dropped, so doubled and trailing separators vanish.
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
  drives_[lower(letter)] = Entry{hostRoot, std::move(label), ready};
}

std::vector<ui::Drive> Drives::list() const {
  std::vector<ui::Drive> out;
  for (const auto& [letter, e] : drives_) out.push_back(ui::Drive{letter, e.label});
  return out;
}

bool Drives::ready(char letter) const {
  auto it = drives_.find(lower(letter));
  return it != drives_.end() && it->second.ready;
}

std::string Drives::absolute(const std::string& windowsPath) const {
  std::string drive;
  std::string rest;
  std::vector<std::string> parts;
  if (hasDrive(windowsPath)) {
    drive = windowsPath.substr(0, 2);
    rest = windowsPath.substr(2);
    const bool rooted = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    // There is one current folder, not one per drive. With "c:\work" current, "c:a.txt" becomes
    // "c:\work\a.txt", but "d:a.txt" becomes "d:\a.txt".
    if (!rooted && hasDrive(current_) && lower(current_[0]) == lower(drive[0])) parts = split(current_.substr(2));
  } else {
    drive = current_.substr(0, 2);
    rest = windowsPath;
    const bool rooted = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    if (!rooted) parts = split(current_.substr(2));
  }
  for (const auto& part : split(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root ".." has no effect, so a path cannot climb above the drive's host folder this
      // way.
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
  auto it = drives_.find(lower(full[0]));
  if (it == drives_.end() || !it->second.ready)
    throw platform::Failure(platform::kDeviceUnavailable, "Drive " + std::string{lower(full[0]), ':'} + " is not ready.");
  std::filesystem::path host = it->second.root;
  // Parts are appended with their case kept, so on a case-sensitive host the spelling must match
  // the real file name.
  for (const auto& part : split(full.substr(2))) host /= part;
  return host;
}

}  // namespace sim
