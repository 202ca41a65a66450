#pragma once
// The program's top-level window: the peer of ui::Form. It owns the child windows' peers'
// dispatch, the window's keyboard handling (Tab, access keys, key preview) and the drawing of
// its background.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ui/form.h"
#include "win32/gdi_win32.h"

namespace win32 {

class ChildPeer;

class FormWindow : public ui::FormPeer {
 public:
  explicit FormWindow(ui::Form& form);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // ui::FormPeer
  std::unique_ptr<ui::ControlPeer> attach(ui::Control& control) override;
  void update(ui::FormChange what) override;
  ui::Size outerSize() const override;

  HWND hwnd() const { return hwnd_; }
  ui::Form& form() { return form_; }
  GdiCache& gdi() { return gdi_; }
  const Dpi& dpi() const { return dpi_; }
  HFONT fontFor(const ui::Control& control);

  // Makes the child windows, once: the controls of the tab order first, in that order, then the
  // others front to back. Creation order is the z-order, so the system's own walk over the tab
  // stops (GetNextDlgTabItem) agrees with Tab.
  void realize();
  // Shows the window with the focus on the first control of the tab order that takes it.
  void show();
  // The window's own keys, for a queued message before it is translated and dispatched: Tab and
  // Shift+Tab walk the tab order, Alt with a button's access letter runs that button, and a typed
  // character goes to key preview before the focused control; Enter's character opens what the
  // focused control has selected (a directory list's folder). True when the message has been
  // dealt with; every other key reaches the focused control as the system delivers it.
  bool preTranslate(MSG& msg);

  // Runs model code for a user event; nothing escapes it.
  void userEvent(const std::function<void()>& event) noexcept;

  // Child peers register their windows so notifications reach them.
  void registerWindow(HWND hwnd, ChildPeer* peer);
  void forget(ChildPeer* peer);

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
  void createChild(ChildPeer& peer, bool tabStop);
  ChildPeer* peerOf(HWND hwnd) const;
  ChildPeer* peerOf(int id) const;
  // The stops of the tab order that take the focus now, in tab-index order.
  std::vector<HWND> tabStops() const;
  HWND firstFocus() const;
  bool tab(const MSG& msg);
  bool accessKey(const MSG& msg);
  bool typed(MSG& msg);
  void saveFocus();
  void paintBackground(HDC dc);

  ui::Form& form_;
  Dpi dpi_;
  GdiCache gdi_;
  HWND hwnd_ = nullptr;
  bool realized_ = false;
  HWND savedFocus_ = nullptr;  // the control that had the focus when the window was deactivated
  std::vector<std::pair<ui::Control*, ChildPeer*>> peers_;  // front to back, as attached
  std::map<HWND, ChildPeer*> byWindow_;
};

}  // namespace win32
