#pragma once
// One class per native control. Each is made from a plain ChildArgs; until the form window
// realizes its children a peer has no window and model changes are simply read at creation.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/form.h"
#include "win32/gdi_win32.h"

namespace win32 {

class FormWindow;

// What every child window is made from.
struct ChildArgs {
  HWND parent = nullptr;
  int id = 0;
  RECT rect{};  // pixels in the parent's client area
  HFONT font = nullptr;
  bool visible = true;
  bool tabStop = false;
};

class ChildPeer : public ui::ControlPeer {
 public:
  ChildPeer(FormWindow& form, ui::Control& control, int id) : form_(form), control_(control), id_(id) {}
  ~ChildPeer() override;
  ChildPeer(const ChildPeer&) = delete;
  ChildPeer& operator=(const ChildPeer&) = delete;

  // ui::ControlPeer
  void update(ui::Change what) final;
  std::uint64_t nativeHandle() const override;

  // Makes the window; one that cannot be made ends the program (cannotMake).
  void create(const ChildArgs& args);
  HWND hwnd() const { return hwnd_; }
  int id() const { return id_; }
  ui::Control& control() { return control_; }

  // From the parent window. None of them lets an exception out.
  virtual void command(int /*notification*/) {}
  virtual bool drawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
  // WM_CTLCOLOR*: sets the DC's colours and returns the background brush, or null for the default.
  virtual HBRUSH colours(HDC /*dc*/) { return nullptr; }
  // Enter while focused.
  virtual void openSelected() {}
  // Brings the native contents in line with the model.
  virtual void sync() {}

 protected:
  struct Native {
    const char* className;
    DWORD style;
    DWORD exStyle;
    std::string text;
  };
  virtual Native native() const = 0;
  virtual void created() {}  // after the window exists and has its font
  // Makes the window show what changed in the model: update, once the window exists.
  virtual void apply(ui::Change what);
  virtual void place(const RECT& rect);

  RECT pixelRect() const;
  HBRUSH lookColours(HDC dc, int defaultBack, int defaultFore);

  FormWindow& form_;
  ui::Control& control_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;

 private:
  int id_;
};

std::unique_ptr<ChildPeer> makePeer(FormWindow& form, ui::Control& control, int id);

}  // namespace win32
