// Start-up of the selector against the least that any program must do with the same registry.
//
//   wordpick_startup_bench.exe <path of wordpick.exe> <subkeys> [<extension keys> [<repetitions>]]
//
// Fills HKEY_CLASSES_ROOT with extra subkeys (a fifth of them extension keys unless given), then
// starts in turns wordpick.exe and wordpick_bare.exe (beside this program), which makes the calls
// that this registry requires of the discovery and paints the same photograph once.
// Each is timed from CreateProcess in two separate starts per repetition: until its window is
// visible, and until WaitForInputIdle returns, which is after the first paint, when the program
// waits for input. At that moment the photograph must be on the screen: a few of the window's
// pixels are read and compared with the bench's own stretch of the photograph, and the starts
// where they match are counted, so that a figure taken before the photograph shows stands out.
// Prints the minimum, median and maximum of each series and the ratios of the medians, then
// removes the extra subkeys.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wordpick_photo.h"

namespace {

using bench::Layout;
using bench::Photo;
using Clock = std::chrono::steady_clock;

constexpr const char* kCaption = "Kestrelmark - Printing and Viewing - Select a word processor";
constexpr const char* kBareCaption = "kmxbench bare";
constexpr const char* kPrefix = "kmxbench";

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// ---- Is the photograph on the screen? --------------------------------------------------------

// Client points, at the prefix's 96 DPI, that no control covers, where the photograph shows.
constexpr POINT kSamplePoints[] = {{5, 5}, {5, 140}, {5, 278}, {560, 5}, {560, 140}, {560, 278}, {450, 200}};

// What the sample points must show: the bench's own stretch of the photograph.
std::vector<COLORREF> expectedColours(const Photo& photo, const Layout& layout) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, layout.client.right - layout.client.left,
                                          layout.client.bottom - layout.client.top);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, canvas);
  bench::stretch(dc, photo, layout.box);
  std::vector<COLORREF> colours;
  for (const POINT& p : kSamplePoints) colours.push_back(GetPixel(dc, p.x, p.y));
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  return colours;
}

// The window's sample points on the screen match `expected`, give or take the rounding of a
// stretch clipped at the window's edge.
bool showsPhoto(HWND window, const std::vector<COLORREF>& expected) {
  HDC screen = GetDC(nullptr);
  bool all = true;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    POINT p = kSamplePoints[i];
    ClientToScreen(window, &p);
    const COLORREF got = GetPixel(screen, p.x, p.y);
    const COLORREF want = expected[i];
    auto within = [](int a, int b) { return std::abs(a - b) <= 24; };
    all = all && within(GetRValue(got), GetRValue(want)) && within(GetGValue(got), GetGValue(want)) &&
          within(GetBValue(got), GetBValue(want));
  }
  ReleaseDC(nullptr, screen);
  return all;
}

// ---- Timing ----------------------------------------------------------------------------------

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

int countSubkeys() {
  DWORD n = 0;
  RegQueryInfoKeyA(HKEY_CLASSES_ROOT, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  return static_cast<int>(n);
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

HWND visibleWindow(DWORD pid, const char* caption) {
  Found f{pid, caption, nullptr};
  EnumWindows(findVisible, reinterpret_cast<LPARAM>(&f));
  return f.window;
}

struct Program {
  std::string command;
  const char* caption;
};

// One start of the program, timed until its window is visible, or until it is idle after its first
// paint; `painted` tells whether the photograph was on the screen then. -1 when it failed.
struct Start {
  double seconds = -1;
  bool painted = false;
};

Start timeStart(const Program& program, bool untilIdle, const std::vector<COLORREF>& expected) {
  std::string cmd = program.command;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  Start start;
  const auto t0 = Clock::now();
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return start;
  HWND window = nullptr;
  if (untilIdle) {
    const bool idle = WaitForInputIdle(pi.hProcess, 600000) == 0;
    const auto t1 = Clock::now();
    window = visibleWindow(pi.dwProcessId, program.caption);
    if (idle && window) start = {seconds(t0, t1), showsPhoto(window, expected)};
  } else {
    while (!(window = visibleWindow(pi.dwProcessId, program.caption))) {
      if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;  // ended without a window
    }
    if (window) start.seconds = seconds(t0, Clock::now());
  }
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return start;
}

struct Series {
  std::vector<double> times;
  int painted = 0;
  int failed = 0;

  void add(const Start& s) {
    if (s.seconds < 0) {
      ++failed;
      return;
    }
    times.push_back(s.seconds);
    painted += s.painted;
  }
  double at(double fraction) const {
    if (times.empty()) return -1;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5)];
  }
};

void printLine(const char* what, const Series& program, const Series& bare) {
  std::printf("  %-12s wordpick %.3f / %.3f / %.3f   bare %.3f / %.3f / %.3f   ratio %.3f\n", what, program.at(0),
              program.at(0.5), program.at(1), bare.at(0), bare.at(0.5), bare.at(1), program.at(0.5) / bare.at(0.5));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <wordpick.exe> <subkeys> [<extension keys> [<repetitions>]]\n", argv[0]);
    return 2;
  }
  const std::string exe = argv[1];
  const int extra = std::atoi(argv[2]);
  const int extensions = argc > 3 ? std::atoi(argv[3]) : extra / 5;
  const int repetitions = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
  std::string bare(MAX_PATH, '\0');
  bare.resize(GetModuleFileNameA(nullptr, bare.data(), MAX_PATH));
  bare.replace(bare.find_last_of('\\') + 1, std::string::npos, "wordpick_bare.exe");

  const Photo photo = bench::decodePhoto(bench::photoBytes(exe));
  if (!photo.bitmap) {
    std::fprintf(stderr, "no photograph in %s\n", exe.c_str());
    return 1;
  }
  const std::vector<COLORREF> expected = expectedColours(photo, bench::selectorLayout());

  fill(extra, extensions);
  const int total = countSubkeys();
  const Program program{"\"" + exe + "\"", kCaption};
  const Program bareProgram{"\"" + bare + "\" \"" + exe + "\"", kBareCaption};
  // One start of each first warms the disk cache and the registry's pages.
  timeStart(bareProgram, true, expected);
  timeStart(program, true, expected);
  Series visible, bareVisible, idle, bareIdle;
  for (int i = 0; i < repetitions; ++i) {
    bareVisible.add(timeStart(bareProgram, false, expected));
    visible.add(timeStart(program, false, expected));
    bareIdle.add(timeStart(bareProgram, true, expected));
    idle.add(timeStart(program, true, expected));
  }
  empty(extra, extensions);

  std::printf("subkeys %d (extension keys added %d), %d runs, seconds min / median / max:\n", total, extensions,
              repetitions);
  printLine("visible", visible, bareVisible);
  printLine("first paint", idle, bareIdle);
  std::printf("  photograph on the screen when idle: wordpick %d of %zu, bare %d of %zu\n", idle.painted,
              idle.times.size(), bareIdle.painted, bareIdle.times.size());
  const int failed = visible.failed + bareVisible.failed + idle.failed + bareIdle.failed;
  if (failed) std::printf("  %d starts failed: no window, or no idle\n", failed);
  return 0;
}
