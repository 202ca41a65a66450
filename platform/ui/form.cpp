/*
 * Builds a window's controls, links each to a backend peer and looks them up by name or tab order.
 * The add methods go through emplace, which owns the control in controls_; folder choosers are
 * also recorded in typed lists. userChange uses those lists to save state before a change and to
 * undo it on failure.
 */
#include "ui/form.h"

#include <algorithm>

#include "failure.h"
#include "ui/toolkit.h"

namespace ui {

Form::Form(Toolkit& toolkit, FormArgs args) : toolkit_(toolkit), args_(std::move(args)) {
  // Created in the body, when all members are initialised, because the backend receives this form.
  peer_ = toolkit_.createPeer(*this);
}

Form::~Form() = default;

template <class T, class... A>
T& Form::emplace(A&&... a) {
  auto control = std::make_unique<T>(std::forward<A>(a)...);
  // The reference outlives growth of controls_, since only the owning pointers move, not the
  // controls. The typed chooser lists depend on this.
  T& ref = *control;
  controls_.push_back(std::move(control));
  if (peer_) ref.attach(peer_->attach(ref));
  return ref;
}

Button& Form::add(ButtonArgs args) { return emplace<Button>(std::move(args)); }
Label& Form::add(LabelArgs args) { return emplace<Label>(std::move(args)); }
ListBox& Form::add(ListBoxArgs args) { return emplace<ListBox>(std::move(args)); }
ImageBox& Form::add(ImageArgs args) { return emplace<ImageBox>(std::move(args)); }
DriveList& Form::addDriveList(ControlArgs args) {
  return *driveLists_.emplace_back(&emplace<DriveList>(std::move(args), toolkit_.volumes()));
}
DirList& Form::addDirList(ControlArgs args) {
  return *dirLists_.emplace_back(&emplace<DirList>(std::move(args), toolkit_.volumes()));
}
FileList& Form::add(FileListArgs args) {
  return *fileLists_.emplace_back(&emplace<FileList>(std::move(args), toolkit_.volumes()));
}

std::vector<Control*> Form::tabOrder() const {
  std::vector<Control*> order;
  for (const auto& c : controls_)
    if (c->tabIndex() >= 0 && c->kind() != Kind::Label && c->kind() != Kind::Image) order.push_back(c.get());
  // The stable sort keeps controls with equal tab indexes in the order they were added.
  std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) { return a->tabIndex() < b->tabIndex(); });
  return order;
}

Control* Form::find(const std::string& name) const {
  // With duplicate names the control added first wins.
  for (const auto& c : controls_)
    if (c->name() == name) return c.get();
  return nullptr;
}

void Form::setPointer(Pointer p) {
  pointer_ = p;
  if (peer_) peer_->update(FormChange::Pointer);
}

Size Form::outerSize() const { return peer_ ? peer_->outerSize() : Size{args_.client.width, args_.client.height}; }

void Form::userChange(const std::function<void()>& change) {
  // Each list's restore tells its peer, so the window shows the lists as they were at once.
  std::vector<std::function<void()>> putBack;
  for (DriveList* d : driveLists_) putBack.push_back([d, index = d->listIndex()] { d->restore(index); });
  // The saved state is moved out on restore, so each of these functions can run only once.
  for (DirList* d : dirLists_) putBack.push_back([d, state = d->state()]() mutable { d->restore(std::move(state)); });
  for (FileList* f : fileLists_) putBack.push_back([f, state = f->state()]() mutable { f->restore(std::move(state)); });
  try {
    change();
  } catch (const platform::Failure& failure) {
    // The lists are put back before the modal message box opens, so the user does not see the
    // failed state behind it. Exceptions other than Failure pass through without restoring.
    for (auto& restore : putBack) restore();
    toolkit_.messageBox(failure.what());
  }
}

}  // namespace ui
