#pragma once
// UI automation of a program under test from a separate process: start it, find its windows,
// read its controls, click, type, read and dismiss its message boxes. Every step that does not
// reach what it waits for throws StepFailed naming what it expected and what it saw.
#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

using Millis = std::chrono::milliseconds;
inline constexpr Millis kTimeout{10000};

class StepFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The programs' texts are 8-bit texts in the ANSI code page; so are the driver's.
std::string toAnsi(const std::wstring& text);
std::wstring fromAnsi(const std::string& text);
// For failure messages about names outside the code page.
std::string toUtf8(const std::wstring& text);
// The text in double quotes with CR, LF and TAB spelled out, for failure messages.
std::string quoted(const std::string& text);
std::string describe(const RECT& r);  // "(left, top) width x height"

// Twips to pixels at 96 DPI (15 twips a pixel), to the nearest pixel.
constexpr int px(int twips) { return twips >= 0 ? (twips * 2 + 15) / 30 : -((-twips * 2 + 15) / 30); }
inline RECT pxRect(int left, int top, int width, int height) {
  return {px(left), px(top), px(left) + px(width), px(top) + px(height)};
}

// Polls cond until it holds or the timeout passes; true when it held.
bool waitUntil(const std::function<bool()>& cond, Millis timeout = kTimeout, Millis step = Millis{15});

class Process {
 public:
  // CreateProcess of program (a Windows path) with the given working folder and arguments.
  static Process start(const std::string& program, const std::string& workingDir, const std::string& args = {});

  Process() = default;
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();  // kills the program if it still runs

  DWORD id() const { return id_; }
  const std::string& program() const { return program_; }
  bool running() const;
  // Waits for the program to end and returns its exit code; throws when it does not end in time.
  DWORD waitExit(Millis timeout = kTimeout) const;
  void kill();

 private:
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
  std::string program_;
};

struct Control {
  HWND hwnd = nullptr;
  std::string className;
  std::string text;
  int id = 0;
  RECT rect{};  // in the parent's client coordinates, pixels
  bool enabled = false;
  bool visible = false;  // the control's own WS_VISIBLE
  LONG style = 0;        // GWL_STYLE
};
std::string describe(const Control& c);
std::string describe(const std::vector<Control>& controls);  // one per line

// A key stroke for SendInput.
struct Key {
  WORD vk = 0;
  bool shift = false;
  bool alt = false;
};
namespace keys {
inline constexpr Key Tab{VK_TAB};
inline constexpr Key ShiftTab{VK_TAB, true};
inline constexpr Key Space{VK_SPACE};
inline constexpr Key Enter{VK_RETURN};
inline constexpr Key Esc{VK_ESCAPE};
inline constexpr Key Down{VK_DOWN};
inline constexpr Key F4{VK_F4};  // opens and closes a drop-down list
constexpr WORD letterKey(char letter) { return static_cast<WORD>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter); }
// The letter typed alone: it reaches the program as the lower-case character.
constexpr Key letter(char c) { return Key{letterKey(c)}; }
constexpr Key alt(char c) { return Key{letterKey(c), false, true}; }
}  // namespace keys
std::string describe(const Key& k);

class Window {
 public:
  explicit Window(HWND hwnd);

  HWND handle() const { return hwnd_; }
  DWORD threadId() const { return thread_; }
  DWORD processId() const { return process_; }
  bool exists() const { return IsWindow(hwnd_) != FALSE; }

  std::string caption() const;
  SIZE clientSize() const;
  POINT clientOrigin() const;  // on the screen

  // The direct child windows, front to back (z-order).
  std::vector<Control> controls() const;
  // The one child of that class whose text reads exactly text.
  Control control(const std::string& className, const std::string& text) const;

  // The control that has the keyboard focus in the window's thread, or null.
  HWND focus() const;

  // Posts BM_CLICK: a handler that opens a message box must not block the driver.
  void click(const Control& button) const;

  // Makes the window the foreground window and types the keys into it.
  void bringToFront() const;
  void press(std::initializer_list<Key> keys) const;

  // The colour the screen shows at a point of the client area. Only what is in front shows:
  // bring the window to the front first.
  COLORREF pixel(POINT client) const;

 private:
  HWND hwnd_;
  DWORD thread_ = 0;
  DWORD process_ = 0;
};

// The visible top-level window of the process with exactly that caption. Fails at once, naming
// what it saw, when the process ends or shows a message box instead; names the process's
// visible windows when the window does not come in time.
Window waitTopWindow(const Process& process, const std::string& caption, Millis timeout = kTimeout);
std::vector<HWND> topWindows(DWORD processId);  // visible ones

struct MessageBoxInfo {
  HWND hwnd = nullptr;
  std::string title;
  std::string text;
};
std::optional<MessageBoxInfo> findMessageBox(DWORD processId);
MessageBoxInfo waitMessageBox(const Process& process, Millis timeout = kTimeout);
// Presses OK (WM_COMMAND IDOK) and waits until the box is gone.
void dismiss(const MessageBoxInfo& box, Millis timeout = kTimeout);
std::string describe(const MessageBoxInfo& box);

// Rows of a list box or a combo box of another process. The W messages are marshalled
// correctly across processes; the rows come back converted to the ANSI code page.
std::vector<std::string> listBoxRows(HWND listBox);
std::vector<std::string> comboBoxRows(HWND comboBox);
// The rows as they are, for names outside the driver's code page.
std::vector<std::wstring> listBoxRowsWide(HWND listBox);
// Selects the row that reads `row` in a directory list and double-clicks it, as a user opens a
// folder.
void openRow(const Control& list, const std::wstring& row);

}  // namespace e2e
