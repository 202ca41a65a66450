#include "win32/failures_win32.h"

#include <atomic>
#include <exception>
#include <string>

#include "win32/owners_win32.h"

namespace win32 {
namespace {

// The running program's file name, e.g. "wordpick.exe": the failure paths have no form to ask.
std::string programName() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string full(path, n < MAX_PATH ? n : 0);
  const auto slash = full.find_last_of("\\/");
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

std::string systemText(DWORD error) {
  UniqueLocalText text;
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<char*>(text.put()), 0, nullptr);
  std::string out(text ? text.get() : "", text ? n : 0);
  while (!out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return (out.empty() ? out : out + " ") + "(error " + std::to_string(error) + ")";
}

BOOL CALLBACK hide(HWND hwnd, LPARAM) {
  ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

}  // namespace

void cannotMake(std::string_view what, DWORD error) noexcept {
  // A second failure while the first is being told (the box runs a message loop) ends at once.
  static std::atomic<bool> failing{false};
  if (failing.exchange(true)) ExitProcess(kCannotMakeExitCode);
  try {
    const std::string title = programName();
    std::string prompt = "The program cannot go on: " + std::string(what) + " could not be made.";
    if (error != 0) prompt += "\r\n\r\n" + systemText(error);
    OutputDebugStringA((title + ": " + prompt + "\n").c_str());
    // Nothing half made stays on screen, and nothing of it is painted while the box is up.
    EnumThreadWindows(GetCurrentThreadId(), hide, 0);
    MessageBoxA(nullptr, prompt.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
  } catch (...) {
    OutputDebugStringA("cannot go on: something the program needs could not be made\n");
  }
  ExitProcess(kCannotMakeExitCode);
}

void logCaught(std::string_view where) noexcept {
  try {
    std::string text = programName() + ": a failure stopped at " + std::string(where);
    if (const std::exception_ptr caught = std::current_exception()) {
      try {
        std::rethrow_exception(caught);
      } catch (const std::exception& e) {
        text += ": ";
        text += e.what();
      } catch (...) {
      }
    }
    OutputDebugStringA((text + "\n").c_str());
  } catch (...) {
    OutputDebugStringA("a failure stopped at a boundary\n");
  }
}

}  // namespace win32
