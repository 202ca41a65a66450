#pragma once
// Pictures, fonts, brushes and the display's DPI for the Windows backend.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <tuple>

#include "ui/geometry.h"
#include "ui/picture.h"
#include "win32/owners_win32.h"

namespace win32 {

// A decoded picture: a device-independent bitmap the backend owns. It may still be decoding on
// another thread; the first use waits for it (GDI bitmaps belong to the process, not a thread),
// and so does the picture's end, whose bitmap goes with the decode's result.
class BitmapPicture : public ui::PictureData {
 public:
  struct Decoded {
    UniqueBitmap bitmap;
    int width = 0;
    int height = 0;
  };
  explicit BitmapPicture(Decoded decoded) : decoded_(std::move(decoded)) {}
  explicit BitmapPicture(std::future<Decoded> pending) : pending_(std::move(pending)) {}
  BitmapPicture(const BitmapPicture&) = delete;
  BitmapPicture& operator=(const BitmapPicture&) = delete;

  int widthPixels() const override { return ready().width; }
  int heightPixels() const override { return ready().height; }
  HBITMAP bitmap() const { return ready().bitmap.get(); }

 private:
  const Decoded& ready() const;

  mutable std::future<Decoded> pending_;
  mutable Decoded decoded_;
};

// The backend's bitmap behind a model picture, or null (no picture, or another backend's).
const BitmapPicture* bitmapOf(const ui::Picture& picture);

// Decodes picture file contents (JPEG, PNG, BMP, GIF, ICO, WMF, EMF...): through WIC, which
// writes the pixels straight into the picture's own bitmap, and through OleLoadPicture what WIC
// does not read (metafiles) or reads differently (icons). Returns an empty picture when the bytes
// are no picture. The calling thread must be in a COM apartment.
ui::Picture decodePicture(const void* bytes, std::size_t size);
// The same, on a thread of its own that joins COM for the decode, so that the caller goes on
// meanwhile. `bytes` must stay valid until the picture is first used (a resource's bytes do).
// For the program's own pictures: bytes that do not decode end the program at that first use
// (cannotMake).
ui::Picture decodePictureAsync(const void* bytes, std::size_t size);
// Renders an icon onto an opaque bitmap of the given size.
ui::Picture iconPicture(HICON icon, int width, int height);

// The DPI that twips are converted with: the display's, the process being DPI aware.
struct Dpi {
  int x = 96;
  int y = 96;
  static Dpi screen();
  RECT rect(const ui::Rect& twips) const;  // left/top/right/bottom in pixels
  int pixelsY(double points) const;         // a font's em height in pixels
};

// Fonts and solid brushes, made once each and kept for the life of the window. One that cannot be
// made ends the program (cannotMake).
class GdiCache {
 public:
  explicit GdiCache(Dpi dpi) : dpi_(dpi) {}
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;

  HFONT font(const ui::Font& font);
  HBRUSH brush(COLORREF colour);

 private:
  Dpi dpi_;
  std::map<std::tuple<std::string, double, int>, UniqueFont> fonts_;
  std::map<COLORREF, UniqueBrush> brushes_;
};

// An owned memory bitmap scaled once from a picture to a box's size and kept until either changes.
class ScaledBitmap {
 public:
  ScaledBitmap() = default;
  ScaledBitmap(const ScaledBitmap&) = delete;
  ScaledBitmap& operator=(const ScaledBitmap&) = delete;

  // The picture scaled to width x height (HALFTONE), made on first use after a change.
  HBITMAP get(const BitmapPicture& source, int width, int height);
  void reset();

 private:
  UniqueBitmap scaled_;
  const BitmapPicture* source_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Draws `bitmap` (width x height) at x, y on dc.
void drawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);

}  // namespace win32
