#include "win32/control_peers_win32.h"

#include <algorithm>

#include "ui/shown_rows.h"
#include "win32/failures_win32.h"
#include "win32/form_window_win32.h"
#include "win32/owners_win32.h"
#include "win32/text_win32.h"

namespace win32 {

// ---- Common ------------------------------------------------------------------------------------

ChildPeer::~ChildPeer() { form_.forget(this); }

void ChildPeer::update(ui::Change what) {
  if (hwnd_) apply(what);
}

std::uint64_t ChildPeer::nativeHandle() const {
  form_.realize();  // the handle is asked for before the window is shown (tab stops at start-up)
  return reinterpret_cast<std::uintptr_t>(hwnd_);
}

void ChildPeer::create(const ChildArgs& args) {
  const Native n = native();
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | n.style;
  if (args.visible) style |= WS_VISIBLE;
  if (args.tabStop) style |= WS_TABSTOP;
  const RECT& r = args.rect;
  const std::string what = std::string("a control's window (") + n.className + ")";
  hwnd_ = required(CreateWindowExA(n.exStyle, n.className, n.text.c_str(), style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                                   GetModuleHandleA(nullptr), nullptr),
                   what);
  font_ = args.font;
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  form_.registerWindow(hwnd_, this);
  created();
}

void ChildPeer::apply(ui::Change what) {
  switch (what) {
    case ui::Change::Geometry:
      place(pixelRect());
      break;
    case ui::Change::Visible:
      ShowWindow(hwnd_, control_.visible() ? SW_SHOWNA : SW_HIDE);
      break;
    default:
      break;
  }
}

void ChildPeer::place(const RECT& r) { MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE); }

RECT ChildPeer::pixelRect() const { return form_.dpi().rect(control_.rect()); }

// defaultBack and defaultFore are COLOR_ indexes, not colour values. The text colours are set in
// dc, while the returned brush fills the area around the text; both take the same background, or
// the text would stand in a box of another shade.
HBRUSH ChildPeer::lookColours(HDC dc, int defaultBack, int defaultFore) {
  const ui::Look& look = control_.look();
  SetTextColor(dc, look.fore ? static_cast<COLORREF>(*look.fore) : GetSysColor(defaultFore));
  SetBkColor(dc, look.back ? static_cast<COLORREF>(*look.back) : GetSysColor(defaultBack));
  SetBkMode(dc, OPAQUE);
  return look.back ? form_.gdi().brush(static_cast<COLORREF>(*look.back)) : GetSysColorBrush(defaultBack);
}

namespace {

// The buffer has one more character than the reported length, for the closing NUL, and is then cut
// to what was really copied. "OK" reports 2, gets a buffer of 3 and ends at 2.
std::string windowText(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Draws a text of the program's: the wide call, with the text converted in the program's code
// page. DrawTextA converts in the font's code page, which is not UTF-8 when the program's is.
void drawText(HDC dc, const std::string& text, RECT& rect, UINT format) {
  const std::wstring shown = wide(text);
  DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &rect, format);
}

// The messages that edit the rows of a list box, or of a combo box's list.
struct RowMessages {
  UINT insert;
  UINT reset;
  UINT add;
};
constexpr RowMessages kListBoxRows{LB_INSERTSTRING, LB_RESETCONTENT, LB_ADDSTRING};
constexpr RowMessages kComboBoxRows{CB_INSERTSTRING, CB_RESETCONTENT, CB_ADDSTRING};

const std::string& plainText(const std::string& row) { return row; }

// Makes the control show `wanted`, each row as text(row), and repaints it. False when it showed
// those rows already.
template <class Row, class Text>
bool showRows(HWND hwnd, const RowMessages& m, ui::ShownRows<Row>& shown, const std::vector<Row>& wanted, Text text) {
  const ui::RowEdit edit = shown.show(wanted);
  const auto& rows = shown.rows();
  switch (edit.kind) {
    case ui::RowEdit::Kind::None:
      return false;
    case ui::RowEdit::Kind::Insert:
      SendMessageA(hwnd, m.insert, edit.at, reinterpret_cast<LPARAM>(text(rows[edit.at]).c_str()));
      break;
    case ui::RowEdit::Kind::Replace:
      SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
      SendMessageA(hwnd, m.reset, 0, 0);
      for (const Row& row : rows) SendMessageA(hwnd, m.add, 0, reinterpret_cast<LPARAM>(text(row).c_str()));
      SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
      break;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// ---- Push button -------------------------------------------------------------------------------

// A standard push button; one with a background colour of its own is drawn by us, as the
// standard one cannot be coloured.
class ButtonPeer : public ChildPeer {
 public:
  using ChildPeer::ChildPeer;

 protected:
  ui::Button& button() { return static_cast<ui::Button&>(control_); }
  const ui::Button& button() const { return static_cast<const ui::Button&>(control_); }
  // native chooses the window style by this and drawItem asks it again, so only a button created
  // with BS_OWNERDRAW is painted here.
  bool ownerDrawn() const { return control_.look().back.has_value(); }

  Native native() const override {
    DWORD style = ownerDrawn() ? BS_OWNERDRAW : BS_PUSHBUTTON;
    if (!button().enabled()) style |= WS_DISABLED;
    return {"BUTTON", style, 0, button().caption()};
  }

  void apply(ui::Change what) override {
    if (what == ui::Change::Text) {
      SetWindowTextA(hwnd_, button().caption().c_str());
      InvalidateRect(hwnd_, nullptr, TRUE);
    } else if (what == ui::Change::Enabled) {
      const bool enable = button().enabled();
      const bool hadFocus = GetFocus() == hwnd_;
      EnableWindow(hwnd_, enable);
      // A disabled window keeps the keyboard focus unless it is moved on.
      if (!enable && hadFocus) {
        HWND next = GetNextDlgTabItem(form_.hwnd(), hwnd_, FALSE);
        SetFocus(next && next != hwnd_ ? next : form_.hwnd());
      }
    } else {
      ChildPeer::apply(what);
    }
  }

  void command(int notification) override {
    if (notification == BN_CLICKED) form_.userEvent([this] { button().activate(); });
  }

  HBRUSH colours(HDC dc) override { return ownerDrawn() ? lookColours(dc, COLOR_BTNFACE, COLOR_BTNTEXT) : nullptr; }

  bool drawItem(const DRAWITEMSTRUCT& item) override {
    if (!ownerDrawn()) return false;
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool pushed = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    const bool disabled = item.itemState & ODS_DISABLED;
    FillRect(dc, &r, form_.gdi().brush(static_cast<COLORREF>(*control_.look().back)));
    DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT text = r;
    InflateRect(&text, -2, -2);
    if (pushed) OffsetRect(&text, 1, 1);
    const ui::Look& look = control_.look();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT)
                              : (look.fore ? static_cast<COLORREF>(*look.fore) : GetSysColor(COLOR_BTNTEXT)));
    HGDIOBJ oldFont = SelectObject(dc, font_);
    const std::string caption = windowText(hwnd_);
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (item.itemState & ODS_NOACCEL) format |= DT_HIDEPREFIX;
    drawText(dc, caption, text, format);
    SelectObject(dc, oldFont);
    if (focused) {  // the focus mark only: no dark default-button outline, as Enter presses no button
      RECT mark = r;
      InflateRect(&mark, -4, -4);
      DrawFocusRect(dc, &mark);
    }
    return true;
  }
};

// ---- Label -------------------------------------------------------------------------------------

class LabelPeer : public ChildPeer {
 public:
  using ChildPeer::ChildPeer;

 protected:
  const ui::Label& label() const { return static_cast<const ui::Label&>(control_); }

  Native native() const override {
    const ui::Look& look = control_.look();
    // SS_NOPREFIX shows an "&" in the caption as written instead of underlining the next
    // character.
    DWORD style = SS_NOPREFIX | (look.align == ui::Align::Centre ? SS_CENTER : SS_LEFT);
    if (look.border == ui::Border::FixedSingle) style |= WS_BORDER;
    return {"STATIC", style, 0, label().caption()};
  }

  void apply(ui::Change what) override {
    if (what == ui::Change::Text) SetWindowTextA(hwnd_, label().caption().c_str());
    else ChildPeer::apply(what);
  }

  HBRUSH colours(HDC dc) override { return lookColours(dc, COLOR_BTNFACE, COLOR_BTNTEXT); }
};

// ---- List box and file list ---------------------------------------------------------------

// A LISTBOX that shows the model's rows and selection. Rows go in at the model's indexes, never
// sorted by the control, so both orders agree.
class RowListPeer : public ChildPeer {
 public:
  using ChildPeer::ChildPeer;

 protected:
  // The subclass supplies the model's side: the rows in display order, the selected index or -1
  // for none, and the way to pass on a row the user chose.
  virtual std::vector<std::string> rows() const = 0;
  virtual int selected() const = 0;
  virtual void select(int row) = 0;

  Native native() const override {
    // LBS_NOTIFY makes the list report selection changes, on which command depends.
    // LBS_NOINTEGRALHEIGHT keeps the height the model asks for instead of cutting it to whole
    // rows.
    return {"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE, {}};
  }

  void created() override { sync(); }

  void sync() override {
    showRows(hwnd_, kListBoxRows, shown_, rows(), plainText);
    syncSelection();
  }

  // No selection is -1 on both sides: LB_GETCURSEL answers LB_ERR, which is -1, and LB_SETCURSEL
  // with -1 clears the highlight. Sending nothing when they agree also avoids scrolling the list
  // to the selected row.
  void syncSelection() {
    if (SendMessageA(hwnd_, LB_GETCURSEL, 0, 0) != selected())
      SendMessageA(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(selected()), 0);
  }

  void apply(ui::Change what) override {
    if (what == ui::Change::Items) {
      sync();
      // A refresh brings no new rows but repaints them all the same, e.g. at tab stops set since.
      InvalidateRect(hwnd_, nullptr, TRUE);
    } else if (what == ui::Change::Selection) {
      syncSelection();
    } else {
      ChildPeer::apply(what);
    }
  }

  void command(int notification) override {
    // LB_SETCURSEL raises no LBN_SELCHANGE, so syncSelection does not come back here as if the
    // user had chosen.
    if (notification != LBN_SELCHANGE) return;
    const int row = static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0));
    // The row is captured by value, so the event stands for the row that was highlighted when the
    // notification came.
    form_.userEvent([this, row] { select(row); });
  }

  HBRUSH colours(HDC dc) override { return lookColours(dc, COLOR_WINDOW, COLOR_WINDOWTEXT); }

 private:
  ui::ShownRows<std::string> shown_;
};

class ListBoxPeer : public RowListPeer {
 public:
  using RowListPeer::RowListPeer;

 protected:
  const ui::ListBox& list() const { return static_cast<const ui::ListBox&>(control_); }
  std::vector<std::string> rows() const override { return list().items(); }
  int selected() const override { return list().listIndex(); }
  void select(int row) override { static_cast<ui::ListBox&>(control_).select(row); }

  Native native() const override {
    Native n = RowListPeer::native();
    // Without this style the list would not expand TABs, and columns within the rows would not
    // line up.
    if (list().tabStops()) n.style |= LBS_USETABSTOPS;
    return n;
  }
};

class FileListPeer : public RowListPeer {
 public:
  using RowListPeer::RowListPeer;

 protected:
  const ui::FileList& fileList() const { return static_cast<const ui::FileList&>(control_); }
  std::vector<std::string> rows() const override {
    std::vector<std::string> names;
    for (int i = 0; i < fileList().listCount(); ++i) names.push_back(fileList().entry(i));
    return names;
  }
  int selected() const override { return fileList().listIndex(); }
  void select(int row) override { static_cast<ui::FileList&>(control_).select(row); }

  // A new folder or pattern changes the names as well.
  void apply(ui::Change what) override { RowListPeer::apply(what == ui::Change::Text ? ui::Change::Items : what); }
};

// ---- Drive list --------------------------------------------------------------------------------

class DriveListPeer : public ChildPeer {
 public:
  using ChildPeer::ChildPeer;

 protected:
  static constexpr int kDroppedRows = 8;

  ui::DriveList& drives() { return static_cast<ui::DriveList&>(control_); }

  Native native() const override { return {"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 0, {}}; }

  void created() override {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // The drop-down part is a window of its own, so it is registered too and form_ can tie either
    // handle to this peer.
    if (GetComboBoxInfo(hwnd_, &info) && info.hwndList) form_.registerWindow(info.hwndList, this);
    sync();
    // The box was created with the plain rectangle; this second pass adds room for the dropped
    // rows and corrects the closed height, now that the font has set the item heights.
    place(pixelRect());
  }

  // The window's height is the dropped height; the closed height follows the selection field's
  // item height, which is set so that the closed box is exactly as high as the model says.
  void place(const RECT& r) override {
    const int want = r.bottom - r.top;
    const int row = static_cast<int>(SendMessageA(hwnd_, CB_GETITEMHEIGHT, 0, 0));
    // Closed height, eight rows and two pixels more: a box 21 high with rows of 13 asks for 21 +
    // 104 + 2 = 127. A failed height query counts as a row of 1.
    MoveWindow(hwnd_, r.left, r.top, r.right - r.left, want + kDroppedRows * std::max(row, 1) + 2, TRUE);
    RECT now{};
    GetWindowRect(hwnd_, &now);
    const int closed = now.bottom - now.top;
    const int field = static_cast<int>(SendMessageA(hwnd_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    // The frame around the selection field stays the same, so the field takes up the whole
    // difference. With a field of 15 in a box of 21 and 25 wanted, it becomes 15 + 25 - 21 = 19.
    // The second test keeps a very low box from asking for a height of zero or less.
    if (closed != want && field + want - closed > 0)
      SendMessageA(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + want - closed);
  }

  void sync() override {
    std::vector<std::string> texts;
    for (const auto& d : drives().drives()) texts.push_back(d.text());
    showRows(hwnd_, kComboBoxRows, shown_, texts, plainText);
    if (SendMessageA(hwnd_, CB_GETCURSEL, 0, 0) != drives().listIndex())
      SendMessageA(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(drives().listIndex()), 0);
  }

  void apply(ui::Change what) override {
    if (what == ui::Change::Items || what == ui::Change::Selection || what == ui::Change::Text) sync();
    else ChildPeer::apply(what);
  }

  // A drive counts as picked once the list has closed: arrowing through an open list is browsing.
  void command(int notification) override {
    // The row browsed to in an open list is read later, when CBN_CLOSEUP arrives.
    if (notification == CBN_SELCHANGE && SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) return;
    if (notification != CBN_SELCHANGE && notification != CBN_CLOSEUP) return;
    const int row = static_cast<int>(SendMessageA(hwnd_, CB_GETCURSEL, 0, 0));
    // One pick can send both CBN_SELCHANGE and CBN_CLOSEUP, in either order. Once the first has
    // moved the model, the second finds the same index and stops here, as does a list closed
    // without a new choice.
    if (row < 0 || row == drives().listIndex()) return;
    // userChange surrounds the pick, so a drive that cannot be read puts the drive, directory and
    // file lists back together and shows the reason.
    form_.userEvent([this, row] { form_.form().userChange([this, row] { drives().pick(row); }); });
  }

  HBRUSH colours(HDC dc) override { return lookColours(dc, COLOR_WINDOW, COLOR_WINDOWTEXT); }

 private:
  ui::ShownRows<std::string> shown_;
};

// ---- Directory list ----------------------------------------------------------------------------

// The rows' texts are the list's strings; we draw them indented by depth.
class DirListPeer : public ChildPeer {
 public:
  using ChildPeer::ChildPeer;

 protected:
  ui::DirList& dirs() { return static_cast<ui::DirList&>(control_); }

  Native native() const override {
    // LBS_HASSTRINGS makes the list keep the texts although it does not draw them.
    // LBS_OWNERDRAWFIXED gives all rows one height, which created sets.
    return {"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL,
            WS_EX_CLIENTEDGE, {}};
  }

  void created() override {
    TEXTMETRICA tm{};
    {
      const WindowDc dc(hwnd_);
      HGDIOBJ old = SelectObject(dc.get(), font_);
      GetTextMetricsA(dc.get(), &tm);
      SelectObject(dc.get(), old);
    }
    indent_ = std::max<int>(tm.tmAveCharWidth, 1) * 2;
    SendMessageA(hwnd_, LB_SETITEMHEIGHT, 0, std::max<int>(tm.tmHeight, 1));
    sync();
  }

  void sync() override {
    const auto& rows = dirs().rows();
    if (!showRows(hwnd_, kListBoxRows, shown_, rows, [](const ui::DirRow& row) -> auto& { return row.text; })) return;
    const auto current = std::find_if(rows.begin(), rows.end(), [](const ui::DirRow& row) { return row.current; });
    const auto at = current == rows.end() ? -1 : current - rows.begin();
    SendMessageA(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }

  void apply(ui::Change what) override {
    if (what == ui::Change::Items || what == ui::Change::Selection || what == ui::Change::Text) sync();
    else ChildPeer::apply(what);
  }

  void open(int row) {
    if (!shown_.find(row)) return;
    form_.userEvent([this, row] { form_.form().userChange([this, row] { dirs().open(row); }); });
  }

  void command(int notification) override {
    // A single click only moves the highlight; the folder changes on a double-click or through
    // openSelected.
    if (notification == LBN_DBLCLK) open(static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0)));
  }
  void openSelected() override { open(static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0))); }

  HBRUSH colours(HDC dc) override { return lookColours(dc, COLOR_WINDOW, COLOR_WINDOWTEXT); }

  bool drawItem(const DRAWITEMSTRUCT& item) override {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    if (const ui::DirRow* row = shown_.find(static_cast<int>(item.itemID))) {
      const bool selected = item.itemState & ODS_SELECTED;
      const ui::Look& look = control_.look();
      const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT)
                                     : (look.back ? static_cast<COLORREF>(*look.back) : GetSysColor(COLOR_WINDOW));
      const COLORREF fore = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                     : (look.fore ? static_cast<COLORREF>(*look.fore) : GetSysColor(COLOR_WINDOWTEXT));
      FillRect(dc, &r, form_.gdi().brush(back));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, fore);
      HGDIOBJ old = SelectObject(dc, font_);
      RECT text = r;
      text.left += 2 + row->depth * indent_;
      drawText(dc, row->text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, old);
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
    return true;
  }

 private:
  ui::ShownRows<ui::DirRow> shown_;
  int indent_ = 8;
};

// ---- Image box ---------------------------------------------------------------------------------

// An owner-drawn STATIC: a standard class that lets clicks through to the window behind it.
class ImagePeer : public ChildPeer {
 public:
  using ChildPeer::ChildPeer;

 protected:
  const ui::ImageBox& image() const { return static_cast<const ui::ImageBox&>(control_); }

  Native native() const override { return {"STATIC", SS_OWNERDRAW, 0, {}}; }

  void apply(ui::Change what) override {
    if (what == ui::Change::Picture) {
      scaled_.reset();
      InvalidateRect(hwnd_, nullptr, FALSE);
    } else {
      ChildPeer::apply(what);
    }
  }

  bool drawItem(const DRAWITEMSTRUCT& item) override {
    HDC dc = item.hDC;
    RECT r{};
    GetClientRect(hwnd_, &r);
    const BitmapPicture* picture = bitmapOf(image().picture());
    if (picture && image().stretch()) {
      drawBitmap(dc, scaled_.get(*picture, r.right, r.bottom), 0, 0, r.right, r.bottom);
      return true;
    }
    // Reached without a picture or without stretching. The background goes first because a picture
    // drawn at its own size may be smaller than the box; a larger one is cut off at the window's
    // edge.
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (picture) drawBitmap(dc, picture->bitmap(), 0, 0, picture->widthPixels(), picture->heightPixels());
    return true;
  }

 private:
  ScaledBitmap scaled_;
};

}  // namespace

// The peers cast control_ to its concrete type without a check, so each kind must be paired with
// the class written for it. This builds only the peer object; its window comes with create. A kind
// without a case gets null.
std::unique_ptr<ChildPeer> makePeer(FormWindow& form, ui::Control& control, int id) {
  switch (control.kind()) {
    case ui::Kind::Button: return std::make_unique<ButtonPeer>(form, control, id);
    case ui::Kind::Label: return std::make_unique<LabelPeer>(form, control, id);
    case ui::Kind::ListBox: return std::make_unique<ListBoxPeer>(form, control, id);
    case ui::Kind::Image: return std::make_unique<ImagePeer>(form, control, id);
    case ui::Kind::DriveList: return std::make_unique<DriveListPeer>(form, control, id);
    case ui::Kind::DirList: return std::make_unique<DirListPeer>(form, control, id);
    case ui::Kind::FileList: return std::make_unique<FileListPeer>(form, control, id);
  }
  return nullptr;
}

}  // namespace win32
