// The floor of the selector's start-up: the Windows calls that the registry at hand requires of
// the discovery and nothing else - the profile folder and the configuration folder, then twice one
// RegEnumKeyExA per subkey, one SHGetFileInfoA per extension key, and a test document and
// FindExecutableA for each key the discovery accepts - while a second thread decodes the
// selector's photograph; then a window of the selector's size and place that paints the
// photograph once, stretched as the selector's image box stretches it.
//
//   wordpick_bare.exe <path of wordpick.exe>      (the photograph comes from its resources)
//
// A GUI program, so that WaitForInputIdle can wait for it.
#include <windows.h>
#include <shellapi.h>
#include <userenv.h>

#include <future>
#include <string>

#include "wordpick_photo.h"

namespace {

using bench::Photo;

constexpr const char* kCaption = "kmxbench bare";

std::future<Photo> barePhoto;
bench::Layout bareLayout;

// The discovery's Windows calls for this registry, twice, with nothing around them.
void bareDiscovery() {
  char profile[255] = {};
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  DWORD size = sizeof profile;
  GetUserProfileDirectoryA(token, profile, &size);
  const std::string folder = std::string(profile) + "\\2021KMXConfig\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  for (int run = 0; run < 2; ++run) {
    char name[260];
    char cls[260];
    FILETIME t;
    for (DWORD index = 0;; ++index) {
      DWORD nameLen = 260, clsLen = 260;
      if (RegEnumKeyExA(HKEY_CLASSES_ROOT, index, name, &nameLen, nullptr, cls, &clsLen, &t) != ERROR_SUCCESS) break;
      if (name[0] != '.') continue;
      SHFILEINFOA info;
      const bool typed = SHGetFileInfoA(name, 0, &info, sizeof info, SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES) != 0 &&
                         info.szTypeName[0] != '\0';
      const std::string key = name;
      if (!((typed && key == ".doc") || key == ".rtf" || key == ".wpd" || key == ".odt")) continue;
      const std::string doc = folder + "test" + key;
      HANDLE h = CreateFileA(doc.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      char result[260];
      FindExecutableA(doc.c_str(), "", result);
    }
  }
}

LRESULT CALLBACK bareWindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;  // the photograph covers the client area
    case WM_PAINT: {
      static const Photo photo = barePhoto.get();
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      bench::stretch(dc, photo, bareLayout.box);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
  }
}

int bare(const std::string& exe) {
  barePhoto = std::async(std::launch::async, [exe] { return bench::decodePhoto(bench::photoBytes(exe)); });
  bareDiscovery();
  bareLayout = bench::selectorLayout();
  WNDCLASSA cls{};
  cls.lpfnWndProc = bareWindowProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  cls.lpszClassName = "kmxbench";
  RegisterClassA(&cls);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_APPWINDOW | WS_EX_DLGMODALFRAME;
  RECT r = bareLayout.client;
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  HWND w = CreateWindowExA(exStyle, cls.lpszClassName, kCaption, style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, cls.hInstance, nullptr);
  ShowWindow(w, SW_SHOWNORMAL);
  UpdateWindow(w);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return argc == 2 ? bare(argv[1]) : 2; }
