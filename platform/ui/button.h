#pragma once
#include <functional>
#include <string>

#include "ui/control.h"

namespace ui {

struct ButtonArgs {
  ControlArgs control;
  std::string caption;  // "&" marks the access key
};

class Button : public Control {
 public:
  explicit Button(ButtonArgs args) : Control(Kind::Button, std::move(args.control)), caption_(std::move(args.caption)) {}

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption) { caption_ = std::move(caption); notifyPeer(Change::Text); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; notifyPeer(Change::Enabled); }
  bool takesFocus() const override { return enabled_ && tabIndex() >= 0; }

  // The letter after "&" in lower case, or 0.
  char accessKey() const;

  // From code (value set to true): runs the click handler at once and to its end, also for a
  // hidden button or before the window is shown.
  void fire() {
    if (onClick) onClick();
  }
  // From the user (a click, Space while focused, Alt with the access key): ignored while disabled.
  void activate() {
    if (enabled_) fire();
  }

  std::function<void()> onClick;

 private:
  std::string caption_;
  bool enabled_ = true;
};

}  // namespace ui
