#pragma once
// A loaded picture. What it holds is the backend's business; portable code only passes it on.
#include <memory>

namespace ui {

class PictureData {
 public:
  virtual ~PictureData() = default;
  virtual int widthPixels() const = 0;
  virtual int heightPixels() const = 0;
};

// The pictures the programs embed.
enum class Asset { Icon, Photo };

struct Picture {
  std::shared_ptr<const PictureData> data;
  explicit operator bool() const { return data != nullptr; }
};

}  // namespace ui
