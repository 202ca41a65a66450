#pragma once
// Windows path texts as the folder lists and both backends read them.
#include <cctype>
#include <string>

namespace ui {

inline char lowerCase(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// "c:..." - a drive letter and a colon.
inline bool hasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// "\..." - from the root of the current drive.
inline bool isRooted(const std::string& path) { return !path.empty() && (path[0] == '\\' || path[0] == '/'); }

inline std::string withBackslash(const std::string& folder) {
  return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

// "c:" or "c: [LABEL]", the text a drive list gives: names the drive's current folder.
inline bool isDriveText(const std::string& text) {
  if (!hasDrive(text)) return false;
  return text.size() == 2 || (text.size() >= 5 && text.compare(2, 2, " [") == 0 && text.back() == ']');
}

// The path that `text`, set as a directory list's path, names from the list's folder `base`,
// before it is made full: a drive text is the bare drive ("d:", whose full path is that drive's
// current folder), a path with a drive stays, a rooted one takes base's drive, and any other is
// relative to base.
inline std::string folderPathFrom(const std::string& base, const std::string& text) {
  if (isDriveText(text)) return std::string{lowerCase(text[0]), ':'};
  if (hasDrive(text)) return text;
  if (isRooted(text)) return base.substr(0, 2) + text;
  return withBackslash(base) + text;
}

}  // namespace ui
