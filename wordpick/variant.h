#pragma once
// A window-level variable of the selector: empty until first assigned, then text. An empty one
// reads as empty text wherever it is used.
#include <optional>
#include <string>

namespace wordpick {

class Variant {
 public:
  Variant& operator=(std::string text) {
    value_ = std::move(text);
    return *this;
  }
  bool isEmpty() const { return !value_.has_value(); }
  const std::string& text() const {
    static const std::string kEmpty;
    return value_ ? *value_ : kEmpty;
  }

 private:
  std::optional<std::string> value_;
};

}  // namespace wordpick
