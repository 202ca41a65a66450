#pragma once
// A program's one window: its settings, its controls from front to back, its load and key
// handlers. Controls are created through add(), which hands each to the backend's peer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/folder_lists.h"
#include "ui/geometry.h"
#include "ui/image_box.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/picture.h"

namespace ui {

class Toolkit;

enum class Pointer { Default, Hourglass };
enum class FormBorder { FixedDialog, FixedSingle };

struct FormArgs {
  std::string caption;
  Rect client;  // left/top: the client area's top-left corner on the screen; twips
  FormBorder border = FormBorder::FixedSingle;
  Font font;
  std::optional<Colour> back;
  Picture picture;  // drawn at its own size from the top-left corner
  bool keyPreview = false;
};

enum class FormChange { Caption, Pointer };

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual std::unique_ptr<ControlPeer> attach(Control& control) = 0;
  virtual void update(FormChange what) = 0;
  virtual Size outerSize() const = 0;  // twips, border and title included
};

class Form {
 public:
  Form(Toolkit& toolkit, FormArgs args);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Button& add(ButtonArgs args);
  Label& add(LabelArgs args);
  ListBox& add(ListBoxArgs args);
  ImageBox& add(ImageArgs args);
  DriveList& addDriveList(ControlArgs args);
  DirList& addDirList(ControlArgs args);
  FileList& add(FileListArgs args);

  const FormArgs& settings() const { return args_; }
  Toolkit& toolkit() { return toolkit_; }

  // Front to back, as added.
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  // Controls with a tab index, in tab-index order (focusable or not at the moment).
  std::vector<Control*> tabOrder() const;
  Control* find(const std::string& name) const;

  Pointer pointer() const { return pointer_; }
  void setPointer(Pointer p);
  Size outerSize() const;

  // Runs a change the user made in a folder chooser. When it fails, every drive, directory and
  // file list goes back to where it was, and its peer shows that at once, so the file list keeps
  // showing the directory list's folder; then the user is told why. This is the one place that
  // puts the lists back: the backends only pass the user's change in.
  void userChange(const std::function<void()>& change);

  std::function<void()> onLoad;
  std::function<void(std::int16_t& keyAscii)> onKeyPress;  // with key preview

  FormPeer* peer() const { return peer_.get(); }

 private:
  template <class T, class... A>
  T& emplace(A&&... a);

  Toolkit& toolkit_;
  FormArgs args_;
  std::unique_ptr<FormPeer> peer_;
  std::vector<std::unique_ptr<Control>> controls_;
  // The folder choosers among the controls, as added: what a failed user change puts back.
  std::vector<DriveList*> driveLists_;
  std::vector<DirList*> dirLists_;
  std::vector<FileList*> fileLists_;
  Pointer pointer_ = Pointer::Default;
};

}  // namespace ui
