#pragma once
// Text between the programs' 8-bit strings, which are in the process's ANSI code page, and the
// system's UTF-16. With the UTF-8 code page that a program's manifest may ask for, every name
// survives the trip.
#include <string>

namespace win32 {

std::wstring wide(const std::string& text);
std::string narrow(const std::wstring& text);

// The path in the form that the wide file functions take at any length ("\\?\c:\..."); a path
// that cannot be made full is returned as it is, and the call that uses it fails as it would.
std::wstring longPath(const std::string& path);

}  // namespace win32
