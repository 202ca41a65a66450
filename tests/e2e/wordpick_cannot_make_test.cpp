// A selector that cannot make what its window needs says what, and ends, instead of running on
// with nothing (or half a window) on screen. Each case takes something away from the program
// from outside, as a system out of resources would: a window class that cannot be created (a
// global CBT hook refuses it) or the picture decoder (a DLL override disables it).
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "wordpick_fixture.h"

namespace e2e {
namespace {

constexpr DWORD kCannotMakeExitCode = 3;

// HKCU\Software\Wine\AppDefaults\<program>\DllOverrides: `dll` disabled for that program alone.
class DisabledDll {
 public:
  DisabledDll(const std::string& program, const std::string& dll) : appKey_("Software\\Wine\\AppDefaults\\" + program) {
    HKEY key = nullptr;
    const std::string overrides = appKey_ + "\\DllOverrides";
    if (RegCreateKeyExA(HKEY_CURRENT_USER, overrides.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ||
        RegSetValueExA(key, dll.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1))
      throw StepFailed("expected to disable " + dll + " in HKCU\\" + overrides);
    RegCloseKey(key);
  }
  ~DisabledDll() { RegDeleteTreeA(HKEY_CURRENT_USER, appKey_.c_str()); }
  DisabledDll(const DisabledDll&) = delete;
  DisabledDll& operator=(const DisabledDll&) = delete;

 private:
  std::string appKey_;
};

// A global CBT hook that refuses windows of one class in the processes started while it is
// installed (the hook DLL reads the class from their environment).
class RefusedClass {
 public:
  explicit RefusedClass(const std::string& className) {
    dll_ = LoadLibraryA("refuse_windows.dll");
    FARPROC found = dll_ ? GetProcAddress(dll_, "refuseWindows") : nullptr;
    auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(found));
    hook_ = proc ? SetWindowsHookExA(WH_CBT, proc, dll_, 0) : nullptr;
    if (!hook_) throw StepFailed("expected to install the hook of refuse_windows.dll beside the test executable");
    SetEnvironmentVariableA("KM_E2E_REFUSE_CLASS", className.c_str());
  }
  ~RefusedClass() {
    SetEnvironmentVariableA("KM_E2E_REFUSE_CLASS", nullptr);
    UnhookWindowsHookEx(hook_);
    FreeLibrary(dll_);
  }
  RefusedClass(const RefusedClass&) = delete;
  RefusedClass& operator=(const RefusedClass&) = delete;

 private:
  HMODULE dll_ = nullptr;
  HHOOK hook_ = nullptr;
};

struct CannotMakeCase {
  const char* name;
  const char* refusedClass;  // or null
  const char* disabledDll;   // or null
  const char* prompt;        // the first line of the box the program shows
};

void PrintTo(const CannotMakeCase& c, std::ostream* os) { *os << c.name; }

class SelectorCannotMake : public SelectorTest, public ::testing::WithParamInterface<CannotMakeCase> {};

TEST_P(SelectorCannotMake, SaysWhatAndEnds) {
  const CannotMakeCase& c = GetParam();
  std::optional<RefusedClass> refused;
  std::optional<DisabledDll> disabled;
  if (c.refusedClass) refused.emplace(c.refusedClass);
  if (c.disabledDll) disabled.emplace("wordpick.exe", c.disabledDll);
  launch();
  const MessageBoxInfo box = waitMessageBox(program());
  EXPECT_EQ(box.text.substr(0, box.text.find('\r')), c.prompt) << describe(box);
  // Nothing half made stays on screen beside the box.
  EXPECT_EQ(topWindows(program().id()), std::vector<HWND>{box.hwnd}) << describe(box);
  dismiss(box);
  EXPECT_EQ(program().waitExit(), kCannotMakeExitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectorCannotMake,
    ::testing::Values(
        CannotMakeCase{"Window", "KestrelmarkForm", nullptr, "The program cannot go on: its window could not be made."},
        CannotMakeCase{"Control", "ListBox", nullptr,
                       "The program cannot go on: a control's window (LISTBOX) could not be made."},
        CannotMakeCase{"Picture", nullptr, "windowscodecs",
                       "The program cannot go on: the background picture could not be made."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
