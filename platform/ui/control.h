#pragma once
// The base of every control of the window model. The model holds the truth; a backend's peer
// shows it and is told of every change.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/geometry.h"

namespace ui {

enum class Kind { Button, Label, ListBox, Image, DriveList, DirList, FileList };
enum class Change { Text, Enabled, Geometry, Visible, Items, Picture, Selection };

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  // Called by the control after `what` changed in the model.
  virtual void update(Change what) = 0;
  virtual std::uint64_t nativeHandle() const { return 0; }
};

struct ControlArgs {
  std::string name;
  Rect rect;
  int tabIndex = -1;  // -1: takes no focus
  Look look;
};

class Control {
 public:
  Control(Kind kind, ControlArgs args) : kind_(kind), args_(std::move(args)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind() const { return kind_; }
  const std::string& name() const { return args_.name; }
  const Rect& rect() const { return args_.rect; }
  int tabIndex() const { return args_.tabIndex; }
  const Look& look() const { return args_.look; }
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; notifyPeer(Change::Visible); }

  // Whether Tab stops here: enabled buttons and lists.
  virtual bool takesFocus() const { return false; }

  void attach(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }
  ControlPeer* peer() const { return peer_.get(); }
  std::uint64_t nativeHandle() const { return peer_ ? peer_->nativeHandle() : 0; }

 protected:
  // Tells the peer, if there is one, that `what` changed in the model.
  void notifyPeer(Change what) {
    if (peer_) peer_->update(what);
  }
  Rect& mutableRect() { return args_.rect; }

 private:
  Kind kind_;
  ControlArgs args_;
  bool visible_ = true;
  std::unique_ptr<ControlPeer> peer_;
};

}  // namespace ui
