/*
 * Drives another program from outside: it starts the process, finds its windows, reads their
 * controls, and sends input through posted messages or simulated keys. The other process works at
 * its own pace, so steps that depend on its reaction poll through one waiting loop instead of
 * sleeping for a fixed time. Waits for a window or a message box also watch for the program
 * ending, so a crash is reported at once and not after the whole timeout. Text is read through the
 * wide API and mostly converted to the ANSI code page. When a step fails, the exception text is
 * built from the windows and controls seen at that moment.
 */
#include "driver/driver.h"

#include <algorithm>
#include <sstream>
#include <thread>

namespace e2e {

namespace {
// Converts in two passes, first for the byte count and then for the bytes. The length is passed
// explicitly, so no terminator is counted or written. Empty text returns early because the API
// treats a length of zero as an error.
std::string narrow(UINT codePage, const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}
}  // namespace

std::string toAnsi(const std::wstring& text) { return narrow(CP_ACP, text); }
std::string toUtf8(const std::wstring& text) { return narrow(CP_UTF8, text); }

std::wstring fromAnsi(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string describe(const RECT& r) {
  std::ostringstream s;
  s << "(" << r.left << ", " << r.top << ") " << (r.right - r.left) << " x " << (r.bottom - r.top);
  return s.str();
}

// The condition is tested before the clock, so it runs at least once even with a zero timeout, and
// once more after the last sleep. The whole wait can therefore last longer than the timeout by a
// step and the time the condition takes.
bool waitUntil(const std::function<bool()>& cond, Millis timeout, Millis step) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(step);
  }
}

namespace {

std::string lastError() {
  std::ostringstream s;
  s << "error " << GetLastError();
  return s.str();
}

std::string windowText(HWND h) {
  // GetWindowTextW on another process's window reads the stored text without a message, so it
  // works while the program is busy.
  const int len = GetWindowTextLengthW(h);
  // One extra place for the terminator, which GetWindowTextW writes but does not count. If the
  // text grows between the two calls, the end is cut off.
  std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
  const int got = GetWindowTextW(h, text.data(), len + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return toAnsi(text);
}

std::string className(HWND h) {
  wchar_t name[256] = {};
  GetClassNameW(h, name, 256);
  return toAnsi(name);
}

Control controlInfo(HWND h) {
  Control c;
  c.hwnd = h;
  c.className = className(h);
  c.text = windowText(h);
  c.id = GetDlgCtrlID(h);
  RECT r{};
  GetWindowRect(h, &r);
  // A RECT is laid out as two POINTs, so both corners are mapped from the screen to the parent's
  // client area in one call.
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  c.rect = r;
  c.enabled = IsWindowEnabled(h) != FALSE;
  c.style = GetWindowLongW(h, GWL_STYLE);
  // Taken from the style bit and not from IsWindowVisible, which would also be false for a shown
  // control whose parent is hidden.
  c.visible = (c.style & WS_VISIBLE) != 0;
  return c;
}

std::string describeProcessWindows(DWORD pid) {
  std::string seen;
  for (HWND h : topWindows(pid)) {
    seen += "\n  " + className(h) + " " + quoted(windowText(h));
    // "#32770" is the window class of system dialogs, message boxes among them; for these the
    // prompt is added to the caption.
    if (className(h) == "#32770") {
      if (HWND text = GetDlgItem(h, 0xffff)) seen += " saying " + quoted(windowText(text));
    }
  }
  return seen.empty() ? " none" : seen;
}

}  // namespace

// ---- Process --------------------------------------------------------------------------------

Process Process::start(const std::string& program, const std::string& workingDir, const std::string& args) {
  // The quotes keep a program path with spaces in one piece. The string is not const because
  // CreateProcessW may write into the command line it is given.
  std::wstring cmd = L"\"" + fromAnsi(program) + L"\"";
  if (!args.empty()) cmd += L" " + fromAnsi(args);
  const std::wstring dir = fromAnsi(workingDir);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // An empty working folder becomes null, which makes the program inherit the driver's current
  // folder.
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.empty() ? nullptr : dir.c_str(), &si,
                      &pi)) {
    throw StepFailed("expected to start " + quoted(program) + " in " + quoted(workingDir) + ", CreateProcess failed: " +
                     lastError());
  }
  // Only the process handle is kept. While it is open, the exit code stays readable and the system
  // does not give the process id to another process.
  CloseHandle(pi.hThread);
  Process p;
  p.handle_ = pi.hProcess;
  p.id_ = pi.dwProcessId;
  p.program_ = program;
  return p;
}

// The members already have their defaults here, so the kill() inside the assignment finds a null
// handle and does nothing.
Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // The program held so far is ended before its handle is overwritten; otherwise it would run on
    // with nobody to stop it. The source then gives up its handle, so its destructor does not kill
    // the program that moved here.
    kill();
    handle_ = other.handle_;
    id_ = other.id_;
    program_ = std::move(other.program_);
    other.handle_ = nullptr;
    other.id_ = 0;
  }
  return *this;
}

Process::~Process() { kill(); }

// A wait of zero milliseconds only asks for the state: WAIT_TIMEOUT means the process has not
// ended yet.
bool Process::running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }

// A timeout throws but leaves the program running; it is killed later by kill() or the destructor.
// The message lists the open windows, since a forgotten message box is a common cause of a program
// that does not end.
DWORD Process::waitExit(Millis timeout) const {
  if (!handle_) throw StepFailed("expected a started program to wait for, none was started");
  if (WaitForSingleObject(handle_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    std::ostringstream s;
    s << "expected " << quoted(program_) << " to end within " << timeout.count()
      << " ms, it still runs; its windows:" << describeProcessWindows(id_);
    throw StepFailed(s.str());
  }
  DWORD code = 0;
  GetExitCodeProcess(handle_, &code);
  return code;
}

void Process::kill() {
  if (!handle_) return;
  if (WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(handle_, 255);
    // TerminateProcess returns before the process is gone, so this waits up to five seconds for
    // the end. Files the program held open are released by then.
    WaitForSingleObject(handle_, 5000);
  }
  CloseHandle(handle_);
  // The null handle turns later calls into no-ops and makes running() false. The id and the
  // program name stay for messages.
  handle_ = nullptr;
}

// ---- Controls and windows -------------------------------------------------------------------

std::string describe(const Control& c) {
  std::ostringstream s;
  s << c.className << " " << quoted(c.text) << " id " << c.id << " at " << describe(c.rect)
    << (c.enabled ? "" : " disabled") << (c.visible ? "" : " hidden");
  return s.str();
}

std::string describe(const std::vector<Control>& controls) {
  std::string out;
  for (const Control& c : controls) out += "\n  " + describe(c);
  return out.empty() ? " none" : out;
}

std::string describe(const Key& k) {
  std::string out = k.alt ? "Alt+" : k.shift ? "Shift+" : "";
  switch (k.vk) {
    case VK_TAB: return out + "Tab";
    case VK_SPACE: return out + "Space";
    case VK_RETURN: return out + "Enter";
    case VK_ESCAPE: return out + "Esc";
    case VK_DOWN: return out + "Down";
    case VK_F4: return out + "F4";
    // A letter without a modifier is shown in lower case, as the program receives it: 'A' gives
    // "a", while with Alt it stays "Alt+A".
    default: return out + static_cast<char>(out.empty() && k.vk >= 'A' && k.vk <= 'Z' ? k.vk - 'A' + 'a' : k.vk);
  }
}

// Set in the body and not in the initializer list: process_ is declared after thread_, so its
// default of 0 would overwrite the id that the call has just stored.
Window::Window(HWND hwnd) : hwnd_(hwnd) { thread_ = GetWindowThreadProcessId(hwnd, &process_); }

std::string Window::caption() const { return windowText(hwnd_); }

SIZE Window::clientSize() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return {r.right - r.left, r.bottom - r.top};
}

POINT Window::clientOrigin() const {
  POINT p{0, 0};
  ClientToScreen(hwnd_, &p);
  return p;
}

std::vector<Control> Window::controls() const {
  std::vector<Control> out;
  for (HWND h = GetWindow(hwnd_, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(controlInfo(h));
  return out;
}

// Exactly one match is required. Two controls with the same class and text fail like none at all,
// so a test cannot act on the wrong one unnoticed; the message lists the controls that were there.
Control Window::control(const std::string& cls, const std::string& text) const {
  const std::vector<Control> all = controls();
  std::vector<Control> found;
  for (const Control& c : all) {
    if (c.className == cls && c.text == text) found.push_back(c);
  }
  if (found.size() != 1) {
    std::ostringstream s;
    s << "expected one " << cls << " reading " << quoted(text) << ", found " << found.size() << "; the window's controls:"
      << describe(all);
    throw StepFailed(s.str());
  }
  return found.front();
}

// GetFocus sees only windows of the calling thread's own input queue, so the state of the other
// thread is queried instead.
HWND Window::focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(thread_, &info)) return nullptr;
  return info.hwndFocus;
}

void Window::click(const Control& button) const {
  if (!PostMessageW(button.hwnd, BM_CLICK, 0, 0)) {
    throw StepFailed("expected to post BM_CLICK to " + describe(button) + ", PostMessage failed: " + lastError());
  }
}

void Window::bringToFront() const {
  if (GetForegroundWindow() == hwnd_) return;
  SetForegroundWindow(hwnd_);
  // The result of SetForegroundWindow is not relied on; what counts is that the window really is
  // in front within five seconds. The failure names the window that is there instead.
  if (!waitUntil([&] { return GetForegroundWindow() == hwnd_; }, Millis{5000})) {
    HWND fg = GetForegroundWindow();
    throw StepFailed("expected " + quoted(caption()) + " in the foreground, the foreground window is " +
                     (fg ? className(fg) + " " + quoted(windowText(fg)) : std::string("none")));
  }
}

void Window::press(std::initializer_list<Key> strokes) const {
  for (const Key& k : strokes) {
    // SendInput delivers to whatever window is in front, and the previous stroke may have opened
    // or closed one, so this is checked again before every stroke.
    bringToFront();
    std::vector<INPUT> in;
    auto add = [&](WORD vk, bool up) {
      INPUT i{};
      i.type = INPUT_KEYBOARD;
      i.ki.wVk = vk;
      i.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
      i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      in.push_back(i);
    };
    const WORD modifier = k.alt ? VK_MENU : k.shift ? VK_SHIFT : 0;
    if (modifier) add(modifier, false);
    add(k.vk, false);
    add(k.vk, true);
    if (modifier) add(modifier, true);
    // A stroke goes out in a single call, so no other input can come between its events. Alt+S
    // makes four: Alt down, S down, S up, Alt up. A smaller count returned means that some were
    // not taken.
    const UINT sent = SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    if (sent != in.size()) throw StepFailed("expected SendInput to take " + describe(k) + ", it failed: " + lastError());
  }
}

COLORREF Window::pixel(POINT client) const {
  POINT onScreen = client;
  ClientToScreen(hwnd_, &onScreen);
  // The screen's own pixels: there is no compositor, so they are what the window last painted.
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, onScreen.x, onScreen.y);
  ReleaseDC(nullptr, screen);
  if (colour == CLR_INVALID) {
    std::ostringstream s;
    s << "expected to read the screen at (" << onScreen.x << ", " << onScreen.y << "), GetPixel failed";
    throw StepFailed(s.str());
  }
  return colour;
}

// EnumWindows takes a plain function pointer, so the lambda captures nothing and gets the search
// through the LPARAM. Returning TRUE keeps the enumeration going to the last window.
std::vector<HWND> topWindows(DWORD processId) {
  struct Search {
    DWORD pid;
    std::vector<HWND> found;
  } search{processId, {}};
  EnumWindows(
      [](HWND h, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == s->pid && IsWindowVisible(h)) s->found.push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

Window waitTopWindow(const Process& process, const std::string& caption, Millis timeout) {
  HWND found = nullptr;
  std::optional<MessageBoxInfo> box;
  bool ended = false;
  // The order of the checks decides the outcome: the wanted window wins over a message box, and a
  // box over the end of the program. Dialogs are skipped in the search, so a message box with the
  // same caption is not taken for the window.
  waitUntil(
      [&] {
        for (HWND h : topWindows(process.id())) {
          if (className(h) != "#32770" && windowText(h) == caption) found = h;
        }
        if (!found) box = findMessageBox(process.id());
        ended = !found && !box && !process.running();
        return found || box || ended;
      },
      timeout);
  if (found) return Window(found);
  std::ostringstream s;
  s << "expected a window " << quoted(caption) << " of " << quoted(process.program());
  if (box) {
    s << ", a message box came instead, " << describe(*box);
  } else if (ended) {
    s << ", the program ended first";
  } else {
    s << " within " << timeout.count() << " ms; its visible windows:" << describeProcessWindows(process.id());
  }
  throw StepFailed(s.str());
}

// ---- Message boxes --------------------------------------------------------------------------

std::optional<MessageBoxInfo> findMessageBox(DWORD processId) {
  for (HWND h : topWindows(processId)) {
    if (className(h) != "#32770") continue;
    MessageBoxInfo box;
    box.hwnd = h;
    box.title = windowText(h);
    if (HWND text = GetDlgItem(h, 0xffff)) box.text = windowText(text);
    return box;
  }
  return std::nullopt;
}

MessageBoxInfo waitMessageBox(const Process& process, Millis timeout) {
  std::optional<MessageBoxInfo> box;
  bool ended = false;
  waitUntil(
      [&] {
        box = findMessageBox(process.id());
        ended = !box && !process.running();
        return box || ended;
      },
      timeout);
  if (box) return *box;
  std::ostringstream s;
  s << "expected a message box of " << quoted(process.program());
  if (ended) {
    s << ", the program ended first";
  } else {
    s << " within " << timeout.count() << " ms; its visible windows:" << describeProcessWindows(process.id());
  }
  throw StepFailed(s.str());
}

void dismiss(const MessageBoxInfo& box, Millis timeout) {
  // Posted as the OK button's own notification, so the call returns before the program has handled
  // it. The poll below accepts a box that is destroyed or merely hidden.
  PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box.hwnd, IDOK)));
  if (!waitUntil([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); }, timeout)) {
    throw StepFailed("expected the message box " + describe(box) + " to close on OK, it stays open");
  }
}

std::string describe(const MessageBoxInfo& box) { return "titled " + quoted(box.title) + " saying " + quoted(box.text); }

// ---- List rows ------------------------------------------------------------------------------

namespace {

// Shared by list boxes and combo boxes, which differ only in their message numbers. A timeout on
// each message keeps a hung program from blocking the driver for good.
std::vector<std::wstring> wideRows(HWND h, UINT getCount, UINT getLen, UINT getText, const char* what) {
  DWORD_PTR count = 0;
  // The control reports an error as -1, which arrives in an unsigned variable; the cast makes it
  // negative again.
  if (!SendMessageTimeoutW(h, getCount, 0, 0, SMTO_ABORTIFHUNG, 5000, &count) || static_cast<LONG_PTR>(count) < 0) {
    throw StepFailed(std::string("expected the row count of the ") + what + ", the program did not answer");
  }
  std::vector<std::wstring> out;
  for (WPARAM i = 0; i < count; ++i) {
    DWORD_PTR len = 0;
    SendMessageTimeoutW(h, getLen, i, 0, SMTO_ABORTIFHUNG, 5000, &len);
    // For a row "abc" the length is 3, the buffer holds 4 with the terminator, and the count
    // returned is 3 again.
    std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(h, getText, i, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &got);
    // A row whose text cannot be read becomes an empty string instead of being left out, so
    // positions in the result still match the row indexes in the control.
    if (static_cast<LONG_PTR>(got) < 0) got = 0;
    text.resize(static_cast<std::size_t>(got));
    out.push_back(std::move(text));
  }
  return out;
}

std::vector<std::string> ansiRows(const std::vector<std::wstring>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(toAnsi(row));
  return out;
}

}  // namespace

std::vector<std::wstring> listBoxRowsWide(HWND listBox) {
  return wideRows(listBox, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, "list box");
}

std::vector<std::string> listBoxRows(HWND listBox) { return ansiRows(listBoxRowsWide(listBox)); }

std::vector<std::string> comboBoxRows(HWND comboBox) {
  return ansiRows(wideRows(comboBox, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, "combo box"));
}

// Rows are compared as wide strings, because different names outside the code page could look the
// same once converted. With duplicates the first one is opened.
void openRow(const Control& list, const std::wstring& row) {
  const auto rows = listBoxRowsWide(list.hwnd);
  const auto at = std::find(rows.begin(), rows.end(), row);
  if (at == rows.end()) throw StepFailed("expected a row " + toUtf8(row) + " to open, the list has " + std::to_string(rows.size()) + " rows");
  const auto index = static_cast<WPARAM>(at - rows.begin());
  DWORD_PTR ignored = 0;
  // The selection is set before the notification is posted, since WM_COMMAND carries the control
  // and the event but not the row. LB_SETCURSEL itself sends no notification to the parent.
  SendMessageTimeoutW(list.hwnd, LB_SETCURSEL, index, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  // What a double click on the row sends to the window.
  PostMessageW(GetParent(list.hwnd), WM_COMMAND, MAKEWPARAM(list.id, LBN_DBLCLK), reinterpret_cast<LPARAM>(list.hwnd));
}

}  // namespace e2e
