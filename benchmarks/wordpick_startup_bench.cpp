// Start-up cost of the selector against the bare Windows calls its discovery makes.
//
//   wordpick_startup_bench.exe <path of wordpick.exe> <subkeys> [<extension keys> [<repetitions>]]
//
// Fills HKEY_CLASSES_ROOT with extra subkeys (a fifth of them extension keys unless given),
// then measures in one run:
//   bare:    a child process that makes the discovery's calls and nothing else: two runs of one
//            RegEnumKeyExA per subkey, one SHGetFileInfoA per extension key, four test documents
//            and four FindExecutableA;
//   program: wordpick.exe from CreateProcess until its window is visible;
//   window:  a child process that only shows one window, the floor of any program with a window
//            (Wine's window system starts in the process of its first window);
// and prints the times and the ratio of the program to the bare loop. The extra subkeys are
// removed afterwards.
#include <windows.h>
#include <shellapi.h>
#include <userenv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kCaption = "Kestrelmark - Printing and Viewing - Select a word processor";
constexpr const char* kPrefix = "kmxbench";
constexpr const char* kWindowCaption = "kmxbench window";

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::string keyName(int i, bool extension) {
  char buf[64];
  std::snprintf(buf, sizeof buf, extension ? ".%s%06d" : "%s.key%06d", kPrefix, i);
  return buf;
}

void fill(int subkeys, int extensions) {
  for (int i = 0; i < subkeys; ++i) {
    HKEY k;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, keyName(i, i < extensions).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k,
                        nullptr) == ERROR_SUCCESS)
      RegCloseKey(k);
  }
}

void empty(int subkeys, int extensions) {
  for (int i = 0; i < subkeys; ++i) RegDeleteKeyA(HKEY_CLASSES_ROOT, keyName(i, i < extensions).c_str());
}

// The discovery's Windows calls, twice, with nothing around them.
int bareLoop() {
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
      SHGetFileInfoA(name, 0, &info, sizeof info, SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES);
    }
    for (const char* ext : {".doc", ".odt", ".rtf", ".wpd"}) {
      const std::string doc = folder + "test" + ext;
      HANDLE h = CreateFileA(doc.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      char result[260];
      FindExecutableA(doc.c_str(), "", result);
    }
  }
  return 0;
}

int windowOnly() {
  HWND w = CreateWindowExA(0, "STATIC", kWindowCaption, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(w, SW_SHOW);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
  return 0;
}

double timeBare(const std::string& self) {
  std::string cmd = "\"" + self + "\" --bare";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const auto t0 = Clock::now();
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  const auto t1 = Clock::now();
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return seconds(t0, t1);
}

struct Found {
  DWORD pid;
  const char* caption;
  HWND window;
};

BOOL CALLBACK findVisible(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<Found*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char text[128];
  if (pid == f->pid && IsWindowVisible(w) && GetWindowTextA(w, text, sizeof text) && std::string(text) == f->caption) {
    f->window = w;
    return FALSE;
  }
  return TRUE;
}

// From CreateProcess until the process shows a window with that caption.
double timeWindow(const std::string& cmd0, const char* caption) {
  std::string cmd = cmd0;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const auto t0 = Clock::now();
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  Found f{pi.dwProcessId, caption, nullptr};
  while (!f.window) {
    EnumWindows(findVisible, reinterpret_cast<LPARAM>(&f));
    if (!f.window) {
      if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) return -1;  // ended without a window
    }
  }
  const auto t1 = Clock::now();
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return seconds(t0, t1);
}

int countSubkeys() {
  DWORD n = 0;
  RegQueryInfoKeyA(HKEY_CLASSES_ROOT, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--bare") return bareLoop();
  if (argc >= 2 && std::string(argv[1]) == "--window") return windowOnly();
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <wordpick.exe> <subkeys> [<extension keys> [<repetitions>]]\n", argv[0]);
    return 2;
  }
  const std::string exe = argv[1];
  const int extra = std::atoi(argv[2]);
  const int extensions = argc > 3 ? std::atoi(argv[3]) : extra / 5;
  const int repetitions = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);

  fill(extra, extensions);
  const int total = countSubkeys();
  // Warm both paths once (disk cache, registry pages), then take the best of the repetitions.
  const std::string program = "\"" + exe + "\"";
  const std::string window = "\"" + std::string(self) + "\" --window";
  timeBare(self);
  timeWindow(program, kCaption);
  timeWindow(window, kWindowCaption);
  double bare = 1e9, started = 1e9, floor = 1e9;
  for (int i = 0; i < repetitions; ++i) {
    bare = std::min(bare, timeBare(self));
    started = std::min(started, timeWindow(program, kCaption));
    floor = std::min(floor, timeWindow(window, kWindowCaption));
  }
  empty(extra, extensions);

  std::printf(
      "subkeys %d (extension keys added %d): bare loop %.3f s, wordpick start-up %.3f s, ratio %.3f; "
      "a bare window %.3f s\n",
      total, extensions, bare, started, started / bare, floor);
  return 0;
}
