// The copy run of the copy program against the bare Windows calls it stands for.
//
//   yearcopy_copy_bench.exe <path of yearcopy.exe> [<repetitions> [small|large|both]]
//
// For each data set (2,000 client files of 64 KiB; 4 of 256 MiB) it fills "c:\2020 Kestrelmark",
// installs the program in "c:\Kestrelmark 2021" (the TO folder, where the program starts) and
// times, in each repetition, two cases:
//   first run: the TO folder holds no client file yet;
//   replace:   every target is there from the run before;
// each as
//   bare:    in this process, per file the readability probe (CreateFileA for reading,
//            CloseHandle) and CopyFileA;
//   program: yearcopy.exe, started, idle after its first paint, from the posted click on "COPY"
//            until its "Success" box shows.
// A repetition starts with one untimed bare loop: the VM gives freed memory back to its host, and
// the first loop after that pays for taking it again. It prints min, median and max over the
// repetitions, the ratio of the medians, the time from a click to a box when nothing is copied
// (part of every program time, none of the bare loop's), and the program's peak memory.
// Both folders are removed at the end.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/system.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string kFrom = "c:\\2020 Kestrelmark";
const std::string kTo = "c:\\Kestrelmark 2021";
const std::string kCaption = "Copy Client Files - 2021 Kestrelmark";

struct DataSet {
  const char* name;
  int files;
  std::uint64_t bytes;  // of each file
};

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "yearcopy_copy_bench: %s (error %lu)\n", what.c_str(), GetLastError());
  std::exit(1);
}

std::string clientName(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "client%05d.kmx", i);
  return buf;
}

// Bytes that no layer could shortcut (not zeros, not repeating within a file).
void fillNoise(std::vector<char>& block, std::uint64_t& state) {
  for (std::size_t i = 0; i + 8 <= block.size(); i += 8) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    for (int b = 0; b < 8; ++b) block[i + static_cast<std::size_t>(b)] = static_cast<char>(state >> (8 * b));
  }
}

void makeSources(const DataSet& set) {
  e2e::removeTree(kFrom);
  if (!CreateDirectoryA(kFrom.c_str(), nullptr)) die("cannot make " + kFrom);
  std::vector<char> block(static_cast<std::size_t>(std::min<std::uint64_t>(set.bytes, 1 << 20)));
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  for (int i = 0; i < set.files; ++i) {
    const std::string path = kFrom + "\\" + clientName(i);
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) die("cannot make " + path);
    for (std::uint64_t done = 0; done < set.bytes; done += block.size()) {
      fillNoise(block, state);
      DWORD written = 0;
      if (!WriteFile(h, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) || written != block.size())
        die("cannot write " + path);
    }
    CloseHandle(h);
  }
}

void install(const std::string& program) {
  e2e::removeTree(kTo);
  if (!CreateDirectoryA(kTo.c_str(), nullptr)) die("cannot make " + kTo);
  if (!CopyFileA(program.c_str(), (kTo + "\\yearcopy.exe").c_str(), FALSE)) die("cannot install " + program);
}

// The TO folder as on a first run: the program and no client file.
void clearTargets(const DataSet& set) {
  for (int i = 0; i < set.files; ++i) DeleteFileA((kTo + "\\" + clientName(i)).c_str());
}

// The run's calls, nothing around them.
double timeBare(const DataSet& set) {
  std::vector<std::string> sources, targets;
  for (int i = 0; i < set.files; ++i) {
    sources.push_back(kFrom + "\\" + clientName(i));
    targets.push_back(kTo + "\\" + clientName(i));
  }
  const auto t0 = Clock::now();
  for (int i = 0; i < set.files; ++i) {
    const auto n = static_cast<std::size_t>(i);
    HANDLE probe = CreateFileA(sources[n].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) die("cannot open " + sources[n]);
    CloseHandle(probe);
    if (!CopyFileA(sources[n].c_str(), targets[n].c_str(), FALSE)) die("cannot copy " + sources[n]);
  }
  return seconds(t0, Clock::now());
}

// Wine fills PeakWorkingSetSize from VmHWM of the process's /proc status, a true peak; its
// PeakPagefileUsage is no peak there, so it is not reported.
SIZE_T peakWorkingSet(HANDLE process) {
  PROCESS_MEMORY_COUNTERS c{};
  c.cb = sizeof c;
  return GetProcessMemoryInfo(process, &c, sizeof c) ? c.PeakWorkingSetSize : 0;
}

struct ProgramRun {
  double seconds = 0;
  SIZE_T before = 0, after = 0;  // peak working set
};

// A box of the process with that title, looked for by class and title alone: a cheap query, made
// often without taking much of the wineserver's time from the program it waits for.
HWND boxTitled(DWORD pid, const char* title) {
  for (HWND h = nullptr; (h = FindWindowExA(nullptr, h, "#32770", title));) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == pid && IsWindowVisible(h)) return h;
  }
  return nullptr;
}

// Starts the program and waits until it is idle after its first paint; `beforeClick` runs then.
// Times the posted click on COPY until the box of that title shows, and closes the program.
ProgramRun timeProgram(const char* title, const std::string& expected, const std::function<void()>& beforeClick = {}) {
  e2e::Process process = e2e::Process::start(kTo + "\\yearcopy.exe", kTo);
  e2e::Window window = e2e::waitTopWindow(process, kCaption, e2e::Millis{120000});
  HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, process.id());
  if (!handle) die("cannot open the program's process");
  if (WaitForInputIdle(handle, 60000) != 0) die("the program did not become idle");
  const e2e::Control copy = window.control("Button", "COPY");
  if (beforeClick) beforeClick();

  ProgramRun run;
  run.before = peakWorkingSet(handle);
  const auto t0 = Clock::now();
  window.click(copy);
  while (!boxTitled(process.id(), title)) {
    if (!process.running() || seconds(t0, Clock::now()) > 600) {
      if (auto other = e2e::findMessageBox(process.id())) die("the program said " + e2e::describe(*other));
      die(std::string("no \"") + title + "\" box from the program");
    }
    Sleep(1);
  }
  run.seconds = seconds(t0, Clock::now());
  run.after = peakWorkingSet(handle);

  const auto info = e2e::findMessageBox(process.id());
  if (!info || info->text != expected) die("expected \"" + expected + "\", the box says " + (info ? info->text : "nothing"));
  e2e::dismiss(*info);
  if (process.running()) window.click(window.control("Button", "EXIT"));
  process.waitExit(e2e::Millis{30000});
  CloseHandle(handle);
  return run;
}

ProgramRun timeCopy(const DataSet& set) {
  return timeProgram("Success", std::to_string(set.files) + " files successfully transferred");
}

double mib(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

struct Spread {
  double min = 0, median = 0, max = 0;
};
Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}
std::string show(const Spread& s) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.3f s (min %.3f, max %.3f)", s.median, s.min, s.max);
  return buf;
}

// From the click to a box, with nothing copied: the only listed file is gone when COPY is
// clicked, so the run ends at once with its failure box.
Spread clickToBox(int repetitions) {
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    e2e::removeTree(kFrom);
    if (!CreateDirectoryA(kFrom.c_str(), nullptr)) die("cannot make " + kFrom);
    const std::string gone = kFrom + "\\" + clientName(0);
    e2e::writeFile(gone, "x");
    times.push_back(timeProgram("Unable to copy files", "Unable to copy files", [&] { DeleteFileA(gone.c_str()); }).seconds);
  }
  return spread(times);
}

void bench(const std::string& program, const DataSet& set, int repetitions, const Spread& box) {
  makeSources(set);
  install(program);
  std::vector<double> bareFirst, programFirst, bareReplace, programReplace;
  SIZE_T before = 0, peak = 0;
  for (int i = 0; i < repetitions; ++i) {
    timeBare(set);  // untimed
    clearTargets(set);
    bareFirst.push_back(timeBare(set));
    clearTargets(set);
    ProgramRun run = timeCopy(set);
    programFirst.push_back(run.seconds);
    before = std::max(before, run.before);
    peak = std::max(peak, run.after);
    timeBare(set);  // untimed
    bareReplace.push_back(timeBare(set));
    run = timeCopy(set);
    programReplace.push_back(run.seconds);
    before = std::max(before, run.before);
    peak = std::max(peak, run.after);
  }
  const auto report = [&](const char* which, const std::vector<double>& bare, const std::vector<double>& prog) {
    const Spread b = spread(bare), p = spread(prog);
    std::printf("%s, %s: %d files of %llu KiB, %d runs: bare loop %s, yearcopy COPY %s, ratio of medians %.3f "
                "(%.3f without the click-to-box time)\n",
                set.name, which, set.files, static_cast<unsigned long long>(set.bytes / 1024), repetitions, show(b).c_str(),
                show(p).c_str(), p.median / b.median, (p.median - box.median) / b.median);
  };
  report("first run", bareFirst, programFirst);
  report("replace", bareReplace, programReplace);
  std::printf("%s: yearcopy peak working set %.1f MiB with its window up, %.1f MiB after COPY (+%.1f MiB)\n", set.name,
              mib(before), mib(peak), mib(peak) - mib(before));
  std::fflush(stdout);
  e2e::removeTree(kFrom);
  e2e::removeTree(kTo);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <yearcopy.exe> [<repetitions> [small|large|both]]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string which = argc > 3 ? argv[3] : "both";
  const DataSet small{"small", 2000, 64 * 1024};
  const DataSet large{"large", 4, 256ull * 1024 * 1024};
  try {
    install(program);
    const Spread box = clickToBox(repetitions);
    std::printf("click to box, nothing copied, %d runs: %s\n", repetitions, show(box).c_str());
    if (which != "large") bench(program, small, repetitions, box);
    if (which != "small") bench(program, large, repetitions, box);
  } catch (const e2e::StepFailed& e) {
    e2e::removeTree(kFrom);
    e2e::removeTree(kTo);
    die(e.what());
  }
  return 0;
}
