#pragma once
// The Windows backend's last resort for what no handler can answer: something the window cannot
// do without that could not be made, and a failure that reached the window procedure.
#include <windows.h>

#include <string_view>

namespace win32 {

// The exit code of a program that ended because something it needs could not be made.
inline constexpr UINT kCannotMakeExitCode = 3;

// Tells the user what could not be made (and the system's reason for `error`, unless 0), also
// on the debugger output, then ends the program with kCannotMakeExitCode. A window that is half
// made would otherwise leave the user with a process that shows nothing or does not answer.
[[noreturn]] void cannotMake(std::string_view what, DWORD error) noexcept;

// `made` (a window, font, brush, picture...), or the end of the program when it is null.
template <class Made>
Made required(Made made, std::string_view what) {
  if (!made) cannotMake(what, GetLastError());
  return made;
}

// From inside a catch block: writes the failure being handled and where it was caught to the
// debugger output, so that a failure stopped at a boundary still leaves a trace.
void logCaught(std::string_view where) noexcept;

}  // namespace win32
