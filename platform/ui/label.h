#pragma once
#include <string>

#include "ui/control.h"

namespace ui {

struct LabelArgs {
  ControlArgs control;
  std::string caption;
};

// Reads back exactly what was written; CR LF or a lone CR starts a new line when shown.
class Label : public Control {
 public:
  explicit Label(LabelArgs args) : Control(Kind::Label, std::move(args.control)), caption_(std::move(args.caption)) {}
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption) { caption_ = std::move(caption); notifyPeer(Change::Text); }

 private:
  std::string caption_;
};

}  // namespace ui
