#pragma once
// Units of the form definitions: twips (1/1440 inch), colours 0x00BBGGRR, fonts by face/size/weight.
#include <cstdint>
#include <optional>
#include <string>

namespace ui {

struct Rect {  // twips, relative to the window's client area (a window's own: to the screen)
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
};

using Colour = std::uint32_t;  // 0x00BBGGRR

struct Font {
  std::string face;
  double points = 8.25;
  int weight = 400;  // 400 regular, 700 bold
  bool operator==(const Font&) const = default;
};

enum class Border { None, FixedSingle };
enum class Align { Left, Centre };

// How a control looks where the form does not leave it to the toolkit.
struct Look {
  std::optional<Font> font;       // none: the window's font
  std::optional<Colour> back;     // none: the system colour
  std::optional<Colour> fore;
  Border border = Border::None;
  Align align = Align::Left;
};

inline constexpr int kTwipsPerInch = 1440;

// Twips to device pixels at the given DPI, rounded to the nearest pixel.
inline int twipsToPixels(int twips, int dpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + kTwipsPerInch / 2) / kTwipsPerInch
                                      : -((-scaled + kTwipsPerInch / 2) / kTwipsPerInch));
}

inline int pixelsToTwips(int pixels, int dpi) { return pixels * kTwipsPerInch / dpi; }

}  // namespace ui
