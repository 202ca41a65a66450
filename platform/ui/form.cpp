/*
 * Keeps a window's controls and its backend peer in step, and takes back folder changes that fail.
 * The add functions all go through emplace, which stores the new control in controls_ and hands it
 * to the peer that the constructor got from the toolkit. controls_ stays in the order of adding,
 * which find and tabOrder build on. userChange copies the state of the folder choosers, runs the
 * change and puts the copies back when a platform::Failure comes out.
 */
#include "ui/form.h"

#include <algorithm>

#include "failure.h"
#include "ui/toolkit.h"

namespace ui {

Form::Form(Toolkit& toolkit, FormArgs args) : toolkit_(toolkit), args_(std::move(args)) {
  peer_ = toolkit_.createPeer(*this);
}

Form::~Form() = default;

template <class T, class... A>
T& Form::emplace(A&&... a) {
  auto control = std::make_unique<T>(std::forward<A>(a)...);
  T& ref = *control;
  controls_.push_back(std::move(control));
  // The unique_ptr keeps the control at one address while controls_ grows, so the reference stays
  // good for the peer and for the caller.
  if (peer_) ref.attach(peer_->attach(ref));
  return ref;
}

Button& Form::add(ButtonArgs args) { return emplace<Button>(std::move(args)); }
Label& Form::add(LabelArgs args) { return emplace<Label>(std::move(args)); }
ListBox& Form::add(ListBoxArgs args) { return emplace<ListBox>(std::move(args)); }
ImageBox& Form::add(ImageArgs args) { return emplace<ImageBox>(std::move(args)); }
DriveList& Form::addDriveList(ControlArgs args) { return emplace<DriveList>(std::move(args), toolkit_.volumes()); }
DirList& Form::addDirList(ControlArgs args) { return emplace<DirList>(std::move(args), toolkit_.volumes()); }
FileList& Form::add(FileListArgs args) { return emplace<FileList>(std::move(args), toolkit_.volumes()); }

std::vector<Control*> Form::tabOrder() const {
  std::vector<Control*> order;
  for (const auto& c : controls_)
    if (c->tabIndex() >= 0 && c->kind() != Kind::Label && c->kind() != Kind::Image) order.push_back(c.get());
  // Stable, so controls that share a tab index keep the order they were added in.
  std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) { return a->tabIndex() < b->tabIndex(); });
  return order;
}

Control* Form::find(const std::string& name) const {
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
  struct Saved {
    Control* control;
    int driveIndex;
    DirList::State dir;
    FileList::State files;
  };
  std::vector<Saved> saved;
  for (const auto& c : controls_) {
    Saved s{c.get(), 0, {}, {}};
    if (auto* d = dynamic_cast<DriveList*>(c.get())) s.driveIndex = d->listIndex();
    else if (auto* d2 = dynamic_cast<DirList*>(c.get())) s.dir = d2->state();
    else if (auto* f = dynamic_cast<FileList*>(c.get())) s.files = f->state();
    else continue;
    // Only the member that belongs to the control's type is filled; other controls were skipped
    // above and are not touched on failure.
    saved.push_back(std::move(s));
  }
  try {
    change();
  } catch (const platform::Failure& failure) {
    // Restoring raises no onChange, so no handler runs again while the lists go back.
    for (auto& s : saved) {
      if (auto* d = dynamic_cast<DriveList*>(s.control)) d->restore(s.driveIndex);
      else if (auto* d2 = dynamic_cast<DirList*>(s.control)) d2->restore(std::move(s.dir));
      else if (auto* f = dynamic_cast<FileList*>(s.control)) f->restore(std::move(s.files));
    }
    toolkit_.messageBox(failure.what());
  }
}

}  // namespace ui
