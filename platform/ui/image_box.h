/*
 * Holds a picture and its box for the backend to draw; each setter stores its value and then tells
 * the peer which aspect changed.
 */
#pragma once
#include "ui/control.h"
#include "ui/picture.h"

namespace ui {

struct ImageArgs {
  ControlArgs control;
  Picture picture;
  bool stretch = true;  // scaled to the box, proportions not kept
};

class ImageBox : public Control {
 public:
  explicit ImageBox(ImageArgs args)
      : Control(Kind::Image, std::move(args.control)), picture_(std::move(args.picture)), stretch_(args.stretch) {}

  const Picture& picture() const { return picture_; }
  // The picture is stored first because the notification carries only the kind of change, not the
  // new value.
  void setPicture(Picture p) { picture_ = std::move(p); notifyPeer(Change::Picture); }
  bool stretch() const { return stretch_; }

  // Twips; negative values allowed.
  void setLeft(int v) { mutableRect().left = v; notifyPeer(Change::Geometry); }
  void setTop(int v) { mutableRect().top = v; notifyPeer(Change::Geometry); }
  // Each setter notifies separately, so changing both width and height sends two geometry updates.
  void setWidth(int v) { mutableRect().width = v; notifyPeer(Change::Geometry); }
  void setHeight(int v) { mutableRect().height = v; notifyPeer(Change::Geometry); }

 private:
  Picture picture_;
  bool stretch_;
};

}  // namespace ui
