#include "win32/gdi_win32.h"

#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cmath>
#include <cstring>

#include "win32/failures_win32.h"

namespace win32 {
namespace {

// A top-down 32-bit DIB section of the given size, and its pixels.
HBITMAP makeDib(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Runs `draw(dc)` on a memory DC that has `bitmap` selected.
template <class F>
void paintInto(HBITMAP bitmap, F&& draw) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  draw(dc);
  SelectObject(dc, old);
  DeleteDC(dc);
}

ui::Picture fromBitmap(HBITMAP source) {
  BITMAP info{};
  if (!GetObjectA(source, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight == 0) return {};
  // A copy of our own: the decoder's bitmap goes away with its picture object.
  auto copy = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!copy) return {};
  return ui::Picture{std::make_shared<BitmapPicture>(copy, info.bmWidth, std::abs(info.bmHeight))};
}

int himetricToPixels(OLE_XSIZE_HIMETRIC himetric, int dpi) { return MulDiv(static_cast<int>(himetric), dpi, 2540); }

}  // namespace

BitmapPicture::~BitmapPicture() {
  if (pending_.valid()) decoded_ = pending_.get();
  if (decoded_.bitmap) DeleteObject(decoded_.bitmap);
}

const BitmapPicture::Decoded& BitmapPicture::ready() const {
  if (pending_.valid()) {
    decoded_ = pending_.get();
    // Only the program's own background decodes beside start-up; the window is not whole without it.
    if (!decoded_.bitmap) cannotMake("the background picture", 0);
  }
  return decoded_;
}

const BitmapPicture* bitmapOf(const ui::Picture& picture) {
  return dynamic_cast<const BitmapPicture*>(picture.data.get());
}

ui::Picture decodePicture(const void* bytes, std::size_t size) {
  if (size == 0) return {};
  // The decoder is a COM component; each thread that decodes joins COM once, on first use.
  thread_local const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  if (!com) return {};
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return {};
  std::memcpy(GlobalLock(memory), bytes, size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return {};
  }
  IPicture* picture = nullptr;
  const HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(hr) || !picture) return {};

  ui::Picture result;
  SHORT type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  picture->get_Type(&type);
  picture->get_Handle(&handle);
  const Dpi dpi = Dpi::screen();
  OLE_XSIZE_HIMETRIC hmWidth = 0;
  OLE_YSIZE_HIMETRIC hmHeight = 0;
  picture->get_Width(&hmWidth);
  picture->get_Height(&hmHeight);
  const int width = himetricToPixels(hmWidth, dpi.x);
  const int height = himetricToPixels(hmHeight, dpi.y);
  if (type == PICTYPE_BITMAP) {
    result = fromBitmap(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
  } else if (type == PICTYPE_ICON) {
    result = iconPicture(reinterpret_cast<HICON>(static_cast<UINT_PTR>(handle)), width, height);
  } else if ((type == PICTYPE_METAFILE || type == PICTYPE_ENHMETAFILE) && width > 0 && height > 0) {
    if (HBITMAP dib = makeDib(width, height)) {
      paintInto(dib, [&](HDC dc) {
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        picture->Render(dc, 0, 0, width, height, 0, hmHeight, hmWidth, -hmHeight, nullptr);
      });
      result = ui::Picture{std::make_shared<BitmapPicture>(dib, width, height)};
    }
  }
  picture->Release();
  return result;
}

ui::Picture decodePictureAsync(const void* bytes, std::size_t size) {
  auto pending = std::async(std::launch::async, [bytes, size] {
    const ui::Picture picture = decodePicture(bytes, size);
    const BitmapPicture* decoded = bitmapOf(picture);
    if (!decoded) return BitmapPicture::Decoded{};
    // Hand the bitmap over: a copy the decoder thread's picture does not delete.
    return BitmapPicture::Decoded{static_cast<HBITMAP>(CopyImage(decoded->bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)),
                                  decoded->widthPixels(), decoded->heightPixels()};
  });
  return ui::Picture{std::make_shared<BitmapPicture>(std::move(pending))};
}

ui::Picture iconPicture(HICON icon, int width, int height) {
  if (!icon || width <= 0 || height <= 0) return {};
  HBITMAP dib = makeDib(width, height);
  if (!dib) return {};
  paintInto(dib, [&](HDC dc) {
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));  // what shows through transparent pixels
    DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  });
  return ui::Picture{std::make_shared<BitmapPicture>(dib, width, height)};
}

Dpi Dpi::screen() {
  HDC dc = GetDC(nullptr);
  Dpi dpi{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
  ReleaseDC(nullptr, dc);
  if (dpi.x <= 0) dpi.x = 96;
  if (dpi.y <= 0) dpi.y = 96;
  return dpi;
}

RECT Dpi::rect(const ui::Rect& twips) const {
  const int left = ui::twipsToPixels(twips.left, x);
  const int top = ui::twipsToPixels(twips.top, y);
  return RECT{left, top, left + ui::twipsToPixels(twips.width, x), top + ui::twipsToPixels(twips.height, y)};
}

int Dpi::pixelsY(double points) const { return static_cast<int>(std::lround(points * y / 72.0)); }

GdiCache::~GdiCache() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
  for (auto& [key, brush] : brushes_) DeleteObject(brush);
}

HFONT GdiCache::font(const ui::Font& font) {
  const auto key = std::make_tuple(font.face, font.points, font.weight);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // Negative height: the em height, so 8.25 points is 11 pixels at 96 DPI.
  HFONT made = CreateFontA(-dpi_.pixelsY(font.points), 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           font.face.c_str());
  fonts_.emplace(key, required(made, "a font"));
  return made;
}

HBRUSH GdiCache::brush(COLORREF colour) {
  if (auto it = brushes_.find(colour); it != brushes_.end()) return it->second;
  HBRUSH made = required(CreateSolidBrush(colour), "a brush");
  brushes_.emplace(colour, made);
  return made;
}

HBITMAP ScaledBitmap::get(const BitmapPicture& source, int width, int height) {
  if (scaled_ && source_ == &source && width_ == width && height_ == height) return scaled_;
  reset();
  if (width <= 0 || height <= 0) return nullptr;
  scaled_ = makeDib(width, height);
  if (!scaled_) return nullptr;
  source_ = &source;
  width_ = width;
  height_ = height;
  paintInto(scaled_, [&](HDC dc) {
    HDC from = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(from, source.bitmap());
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);  // HALFTONE wants the brush origin reset after the mode
    StretchBlt(dc, 0, 0, width, height, from, 0, 0, source.widthPixels(), source.heightPixels(), SRCCOPY);
    SelectObject(from, old);
    DeleteDC(from);
  });
  return scaled_;
}

void ScaledBitmap::reset() {
  if (scaled_) DeleteObject(scaled_);
  scaled_ = nullptr;
  source_ = nullptr;
  width_ = height_ = 0;
}

void drawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
  if (!bitmap) return;
  HDC from = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(from, bitmap);
  BitBlt(dc, x, y, width, height, from, 0, 0, SRCCOPY);
  SelectObject(from, old);
  DeleteDC(from);
}

}  // namespace win32
