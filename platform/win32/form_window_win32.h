#pragma once
// The program's top-level window: the peer of ui::Form. It owns the child windows' peers'
// dispatch, the keyboard handling of a dialog-like window and the drawing of its background.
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
  // others front to back. Creation order is the z-order and the order Tab follows.
  void realize();
  // Shows the window with the focus on the first control of the tab order that takes it.
  void show();
  // Key preview and the dialog keys (Tab, Space, Alt+letter, Enter, Esc) for a queued message.
  // True when the message has been dealt with.
  bool preTranslate(MSG& msg);

  // Runs model code for a user event: nothing escapes it, and afterwards the folder lists show
  // what the model holds (a failed change puts them back without telling each control).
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
  HWND firstFocus() const;
  void keyPressed(std::int16_t code);  // Enter or Esc that the dialog keys turned into commands
  void saveFocus();
  void paintBackground(HDC dc);
  void syncFolderLists();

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
