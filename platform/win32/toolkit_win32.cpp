#include "win32/toolkit_win32.h"

#include <windows.h>

#include <vector>

#include "failure.h"
#include "win32/failures_win32.h"
#include "win32/form_window_win32.h"
#include "win32/gdi_win32.h"
#include "win32/owners_win32.h"
#include "win32/resource_ids.h"

namespace win32 {
namespace {

constexpr int kIconSize = 64;  // the size the icon asset is drawn at before any stretching

// The whole file, or a Failure with the classic runtime's number.
std::vector<char> readWholeFile(const std::string& file) {
  const UniqueFile h(
      CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) throw platform::Failure(platform::kFileNotFound, "File not found: " + file);
    if (error == ERROR_PATH_NOT_FOUND) throw platform::Failure(platform::kPathNotFound, "Path not found: " + file);
    throw platform::Failure(platform::kPathFileAccess, "Path/File access error: " + file);
  }
  std::vector<char> bytes;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(h.get(), &size) && size.QuadPart < (1LL << 30);
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    ok = bytes.empty() ||
         (ReadFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size());
  }
  if (!ok) throw platform::Failure(platform::kPathFileAccess, "Path/File access error: " + file);
  return bytes;
}

}  // namespace

Win32Toolkit::Win32Toolkit(std::string programTitle) : title_(std::move(programTitle)) {
  // Both programs' windows show the photograph, and decoding it takes longer than building one:
  // it starts now, on a thread of its own, and the window's first paint waits for it.
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HRSRC found = required(FindResourceA(instance, MAKEINTRESOURCEA(KM_IDR_PHOTO), RT_RCDATA), "the background picture");
  HGLOBAL loaded = required(LoadResource(instance, found), "the background picture");
  photo_ = decodePictureAsync(LockResource(loaded), SizeofResource(instance, found));
}

Win32Toolkit::~Win32Toolkit() = default;

std::unique_ptr<ui::FormPeer> Win32Toolkit::createPeer(ui::Form& form) { return std::make_unique<FormWindow>(form); }

void Win32Toolkit::messageBox(const std::string& prompt, const std::string& title) {
  MessageBoxA(static_cast<HWND>(owner_), prompt.c_str(), (title.empty() ? title_ : title).c_str(), MB_OK);
}

void Win32Toolkit::end() {
  com_.reset();  // ExitProcess runs no destructor
  ExitProcess(0);
}

std::string Win32Toolkit::programFolder() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    // When the buffer is too small the call returns the buffer's size, so n == 260 means cut off
    // and the next try has 520. A failure returns 0, which ends the loop with an empty path.
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const auto slash = path.find_last_of('\\');
  if (slash == std::string::npos) return path;
  path.resize(slash);
  // For "C:\app.exe" the cut leaves "C:", which alone would mean the current folder of that drive.
  if (path.size() == 2 && path[1] == ':') path += '\\';  // a drive's root keeps its backslash
  return path;
}

ui::Picture Win32Toolkit::loadPicture(const std::string& file) {
  const std::vector<char> bytes = readWholeFile(file);  // relative names: the current folder
  if (!com_) com_ = std::make_unique<ComApartment>(COINIT_APARTMENTTHREADED);
  ui::Picture picture = decodePicture(bytes.data(), bytes.size());
  if (!picture) throw platform::Failure(platform::kInvalidPicture, "Invalid picture: " + file);
  return picture;
}

ui::Picture Win32Toolkit::asset(ui::Asset which) {
  if (which == ui::Asset::Icon) {
    if (!icon_) {
      HINSTANCE instance = GetModuleHandleA(nullptr);
      const UniqueIcon icon(required(static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(KM_IDI_APP), IMAGE_ICON,
                                                                   kIconSize, kIconSize, LR_DEFAULTCOLOR)),
                                     "the program's icon"));
      icon_ = required(iconPicture(icon.get(), kIconSize, kIconSize), "the program's icon");
    }
    return icon_;
  }
  return photo_;
}

int Win32Toolkit::run(ui::Form& form) {
  auto* window = dynamic_cast<FormWindow*>(form.peer());
  if (!window) return 1;
  window->realize();
  // The load handler runs before the window is shown and before owner_ is set, so a message box it
  // opens here has no owner.
  window->userEvent([&] {
    if (form.onLoad) form.onLoad();
  });
  window->show();
  owner_ = window->hwnd();
  MSG msg{};
  int got = 0;
  while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
    // True means the window has used the message up; it must not be dispatched a second time.
    if (window->preTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  owner_ = nullptr;
  // GetMessageA gives 0 for WM_QUIT, whose wParam is the exit code, and -1 for an error, which
  // becomes exit code 1.
  return got < 0 ? 1 : static_cast<int>(msg.wParam);
}

}  // namespace win32
