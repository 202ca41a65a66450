#include "win32/form_window_win32.h"

#include <algorithm>
#include <cctype>

#include "win32/control_peers_win32.h"
#include "win32/failures_win32.h"
#include "win32/resource_ids.h"

namespace win32 {
namespace {

constexpr const char* kFormClass = "KestrelmarkForm";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL, which system code ties to Enter and Esc

// The flag is set only when registration succeeds, so after a failure the next form tries again.
void registerFormClass(WNDPROC proc) {
  static bool registered = false;
  if (registered) return;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(KM_IDI_APP), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  wc.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(KM_IDI_APP), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kFormClass;
  registered = RegisterClassExA(&wc) != 0;
}

bool keyDown(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

FormWindow::FormWindow(ui::Form& form) : form_(form), dpi_(Dpi::screen()), gdi_(dpi_) {
  registerFormClass(&FormWindow::windowProc);
  const ui::FormArgs& s = form.settings();
  // Neither border can be dragged; the dialog frame is the heavier one.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  DWORD exStyle = WS_EX_APPWINDOW;
  if (s.border == ui::FormBorder::FixedDialog) exStyle |= WS_EX_DLGMODALFRAME;
  else style |= WS_MINIMIZEBOX;
  RECT r = dpi_.rect(s.client);  // the client area's place on the screen
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  required(CreateWindowExA(exStyle, kFormClass, s.caption.c_str(), style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), this),
           "its window");
}

FormWindow::~FormWindow() {
  if (hwnd_) {
    // Cut the link first: the messages DestroyWindow sends then go to the default procedure
    // instead of an object being torn down. WM_DESTROY therefore posts no quit message on this
    // path.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

// The caller owns the returned peer and peers_ keeps a bare pointer, so forget must run before the
// peer is gone. A control for which makePeer gives null is not recorded.
std::unique_ptr<ui::ControlPeer> FormWindow::attach(ui::Control& control) {
  auto peer = makePeer(*this, control, kFirstControlId + static_cast<int>(peers_.size()));
  if (!peer) return nullptr;
  peers_.emplace_back(&control, peer.get());
  // Once the form is realized no later pass will create this child, so it gets its window here, as
  // a tab stop only if the tab order lists it.
  if (realized_) {
    const auto order = form_.tabOrder();
    createChild(*peer, std::find(order.begin(), order.end(), &control) != order.end());
  }
  return peer;
}

void FormWindow::update(ui::FormChange what) {
  if (!hwnd_) return;
  if (what == ui::FormChange::Caption) {
    SetWindowTextA(hwnd_, form_.settings().caption.c_str());
    return;
  }
  // The pointer changes at once, also while a handler keeps the window from seeing messages.
  POINT at{};
  GetCursorPos(&at);
  HWND under = WindowFromPoint(at);
  // Only when the mouse is over this window or a child; elsewhere the cursor belongs to another
  // window.
  if (under == hwnd_ || IsChild(hwnd_, under))
    SetCursor(LoadCursorA(nullptr, form_.pointer() == ui::Pointer::Hourglass ? IDC_WAIT : IDC_ARROW));
}

ui::Size FormWindow::outerSize() const {
  RECT r{};
  if (hwnd_) GetWindowRect(hwnd_, &r);
  return {ui::pixelsToTwips(r.right - r.left, dpi_.x), ui::pixelsToTwips(r.bottom - r.top, dpi_.y)};
}

// The control's own font, or else the form's. The handle belongs to the cache, so a peer must not
// delete it.
HFONT FormWindow::fontFor(const ui::Control& control) {
  return gdi_.font(control.look().font.value_or(form_.settings().font));
}

void FormWindow::createChild(ChildPeer& peer, bool tabStop) {
  ui::Control& c = peer.control();
  peer.create(ChildArgs{hwnd_, peer.id(), dpi_.rect(c.rect()), fontFor(c), c.visible(), tabStop});
}

void FormWindow::realize() {
  if (realized_ || !hwnd_) return;
  realized_ = true;
  // Each new child goes below its siblings: the tab order first, then labels and pictures in
  // their own front-to-back order behind every control that takes the focus.
  for (ui::Control* c : form_.tabOrder())
    for (auto& [control, peer] : peers_)
      if (control == c && !peer->hwnd()) createChild(*peer, true);
  // Whatever the first pass left without a window is outside the tab order, hence no tab stop.
  for (auto& [control, peer] : peers_)
    if (!peer->hwnd()) createChild(*peer, false);
}

std::vector<HWND> FormWindow::tabStops() const {
  std::vector<HWND> stops;
  for (ui::Control* c : form_.tabOrder()) {
    if (!c->takesFocus() || !c->visible()) continue;
    for (const auto& [control, peer] : peers_)
      if (control == c && peer->hwnd() && IsWindowEnabled(peer->hwnd())) stops.push_back(peer->hwnd());
  }
  return stops;
}

HWND FormWindow::firstFocus() const {
  const std::vector<HWND> stops = tabStops();
  return stops.empty() ? nullptr : stops.front();
}

void FormWindow::show() {
  if (!hwnd_) return;
  realize();
  // Needs the child windows from realize, and must come before ShowWindow, because the activation
  // that follows reads savedFocus_ to place the focus.
  savedFocus_ = firstFocus();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  if (savedFocus_ && GetFocus() != savedFocus_) SetFocus(savedFocus_);
  UpdateWindow(hwnd_);
}

// There is no dialog manager: it would take a letter typed on a push button for that button's
// access key, and would make the button that Tab reaches the default button, which Enter then
// runs. Here no letter without Alt and no Enter runs a button.
bool FormWindow::preTranslate(MSG& msg) {
  if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
  switch (msg.message) {
    case WM_KEYDOWN: return msg.wParam == VK_TAB && tab(msg);
    case WM_SYSCHAR: return accessKey(msg);
    case WM_CHAR: return typed(msg);
    default: return false;
  }
}

// Tab and Shift+Tab walk the tab order, wrapping, unless the focused control takes tabs itself.
bool FormWindow::tab(const MSG& msg) {
  if (keyDown(VK_CONTROL) || keyDown(VK_MENU)) return false;
  const auto code = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (code & (DLGC_WANTTAB | DLGC_WANTMESSAGE)) return false;
  const std::vector<HWND> stops = tabStops();
  if (stops.empty()) return true;
  const bool back = keyDown(VK_SHIFT);
  const ChildPeer* focused = peerOf(GetFocus());
  const auto at = std::find(stops.begin(), stops.end(), focused ? focused->hwnd() : nullptr);
  const std::size_t n = stops.size();
  // From outside the tab order, Tab goes to the first stop and Shift+Tab to the last.
  const std::size_t from = at == stops.end() ? (back ? 0 : n - 1) : static_cast<std::size_t>(at - stops.begin());
  SetFocus(stops[(back ? from + n - 1 : from + 1) % n]);
  return true;
}

// Alt with the access letter of an enabled, visible push button runs it, as a click would. Any
// other Alt key (the window menu's Alt+Space among them) goes on to the system.
bool FormWindow::accessKey(const MSG& msg) {
  if (msg.wParam <= ' ' || msg.wParam > 0xff) return false;
  const char letter = static_cast<char>(std::tolower(static_cast<int>(msg.wParam)));
  for (auto& [control, peer] : peers_) {
    if (control->kind() != ui::Kind::Button || !peer->hwnd()) continue;
    auto& button = static_cast<ui::Button&>(*control);
    if (button.accessKey() != letter || !button.enabled() || !button.visible()) continue;
    SetFocus(peer->hwnd());
    userEvent([&button] { button.activate(); });
    return true;
  }
  return false;
}

// A typed character: key preview sees it first and may change or swallow it (code 0). Enter then
// opens what the focused control has selected (a directory list's folder) and goes no further;
// every other character reaches the focused control.
bool FormWindow::typed(MSG& msg) {
  if (form_.settings().keyPreview && form_.onKeyPress) {
    auto code = static_cast<std::int16_t>(msg.wParam);
    userEvent([&] { form_.onKeyPress(code); });
    if (code == 0) return true;
    msg.wParam = static_cast<WPARAM>(static_cast<std::uint16_t>(code));
  }
  if (msg.wParam != '\r') return false;
  if (ChildPeer* peer = peerOf(msg.hwnd)) peer->openSelected();
  return true;
}

void FormWindow::userEvent(const std::function<void()>& event) noexcept {
  try {
    event();
  } catch (...) {
    // A failure that its handler does not trap ends that event and nothing else.
    logCaught("a user event");
  }
}

void FormWindow::registerWindow(HWND hwnd, ChildPeer* peer) { byWindow_[hwnd] = peer; }

// Clears both lookups, so that neither an id nor an HWND leads to a deleted peer. byWindow_ is
// searched by value because a peer may have registered more than one window.
void FormWindow::forget(ChildPeer* peer) {
  std::erase_if(byWindow_, [peer](const auto& entry) { return entry.second == peer; });
  std::erase_if(peers_, [peer](const auto& entry) { return entry.second == peer; });
}

ChildPeer* FormWindow::peerOf(HWND hwnd) const {
  auto it = byWindow_.find(hwnd);
  return it == byWindow_.end() ? nullptr : it->second;
}

ChildPeer* FormWindow::peerOf(int id) const {
  for (const auto& [control, peer] : peers_)
    if (peer->id() == id) return peer;
  return nullptr;
}

// Focus outside this window leaves the earlier value alone. With a message box, WM_CANCELMODE
// saves the control, and the later WM_ACTIVATE cannot wipe it when the focus has already gone.
void FormWindow::saveFocus() {
  HWND focus = GetFocus();
  if (focus && IsChild(hwnd_, focus)) savedFocus_ = focus;
}

void FormWindow::paintBackground(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const ui::FormArgs& s = form_.settings();
  HBRUSH back = s.back ? gdi_.brush(static_cast<COLORREF>(*s.back)) : GetSysColorBrush(COLOR_BTNFACE);
  const BitmapPicture* picture = bitmapOf(s.picture);
  if (!picture) {
    FillRect(dc, &client, back);
    return;
  }
  // The picture at its own size from the top-left corner; the colour only where it does not reach.
  const int w = picture->widthPixels();
  const int h = picture->heightPixels();
  drawBitmap(dc, picture->bitmap(), 0, 0, w, h);
  // The strips do not overlap: with a 400 by 300 client area and a 100 by 50 picture, right covers
  // x 100 to 400 at full height and below covers x 0 to 100 from y 50 down. A picture larger than
  // the client area leaves both empty.
  RECT right{w, 0, client.right, client.bottom};
  RECT below{0, h, std::min<LONG>(w, client.right), client.bottom};
  if (right.left < right.right) FillRect(dc, &right, back);
  if (below.top < below.bottom) FillRect(dc, &below, back);
}

LRESULT CALLBACK FormWindow::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  FormWindow* self = nullptr;
  if (msg == WM_NCCREATE) {
    self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  } else {
    self = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  try {
    return self->handle(msg, wParam, lParam);
  } catch (...) {
    logCaught("the window procedure");
    return 0;  // nothing crosses into the system's code
  }
}

LRESULT FormWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      if (ChildPeer* peer = peerOf(static_cast<int>(LOWORD(wParam)))) peer->command(HIWORD(wParam));
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (ChildPeer* peer = peerOf(static_cast<int>(item->CtlID)); peer && peer->drawItem(*item)) return TRUE;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      if (ChildPeer* peer = peerOf(reinterpret_cast<HWND>(lParam)))
        if (HBRUSH brush = peer->colours(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_ERASEBKGND:
      paintBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_SETCURSOR:
      if (form_.pointer() == ui::Pointer::Hourglass) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CANCELMODE:
      // Sent when the window is disabled (a message box opens), before the focus is taken away.
      saveFocus();
      break;
    case WM_ACTIVATE:
      // Keyboard users keep their place when the window is deactivated and activated again.
      if (LOWORD(wParam) == WA_INACTIVE) {
        saveFocus();
      } else if (!HIWORD(wParam)) {
        HWND focus = savedFocus_ && IsWindow(savedFocus_) && IsWindowEnabled(savedFocus_) ? savedFocus_ : firstFocus();
        SetFocus(focus ? focus : hwnd_);
      }
      return 0;
    case WM_SETFOCUS: {
      HWND focus = savedFocus_ && IsWindow(savedFocus_) && IsWindowEnabled(savedFocus_) ? savedFocus_ : firstFocus();
      if (focus) SetFocus(focus);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

}  // namespace win32
