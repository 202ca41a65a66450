#include "win32/gdi_win32.h"

#include <ocidl.h>
#include <olectl.h>
#include <wincodec.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "win32/failures_win32.h"

namespace win32 {
namespace {

using Decoded = BitmapPicture::Decoded;

// A top-down 32-bit DIB section of the given size, and its pixels.
UniqueBitmap makeDib(int width, int height, void** pixels = nullptr) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (pixels) *pixels = bits;
  return dib;
}

// Runs `draw(dc)` on a memory DC that has `bitmap` selected.
template <class F>
void paintInto(HBITMAP bitmap, F&& draw) {
  const UniqueMemoryDc dc(CreateCompatibleDC(WindowDc().get()));
  HGDIOBJ old = SelectObject(dc.get(), bitmap);
  draw(dc.get());
  SelectObject(dc.get(), old);
}

Decoded iconBitmap(HICON icon, int width, int height) {
  if (!icon || width <= 0 || height <= 0) return {};
  UniqueBitmap dib = makeDib(width, height);
  if (!dib) return {};
  paintInto(dib.get(), [&](HDC dc) {
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));  // what shows through transparent pixels
    DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  });
  return {std::move(dib), width, height};
}

ui::Picture pictureOf(Decoded decoded) {
  if (!decoded.bitmap) return {};
  return ui::Picture{std::make_shared<BitmapPicture>(std::move(decoded))};
}

// The decoder writes the pixels straight into our bitmap: the decode is their only full-size
// write. Empty for what WIC does not read, and for icons, which are drawn over the button face.
Decoded decodeWithWic(const void* bytes, std::size_t size) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  GUID container{};
  if (size > MAXDWORD ||
      FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              factory.putVoid())) ||
      FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), static_cast<DWORD>(size))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
      FAILED(decoder->GetContainerFormat(&container)) || container == GUID_ContainerFormatIco ||
      FAILED(decoder->GetFrame(0, frame.put())))
    return {};
  UINT width = 0;
  UINT height = 0;
  // 32 bits per pixel: the stretch to a box's size reads those several times faster than 24.
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX ||
      FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return {};
  const std::uint64_t stride = std::uint64_t{width} * 4;
  if (stride * height > UINT_MAX) return {};
  void* pixels = nullptr;
  UniqueBitmap dib = makeDib(static_cast<int>(width), static_cast<int>(height), &pixels);
  if (!dib || FAILED(converter->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(stride * height),
                                           static_cast<BYTE*>(pixels))))
    return {};
  return {std::move(dib), static_cast<int>(width), static_cast<int>(height)};
}

// HIMETRIC units are hundredths of a millimetre, 2540 to the inch: at 96 DPI, 1000 units give
// 37.8, rounded to 38. MulDiv keeps the product in 64 bits, so large sizes do not overflow.
int himetricToPixels(OLE_XSIZE_HIMETRIC himetric, int dpi) { return MulDiv(static_cast<int>(himetric), dpi, 2540); }

// What WIC left: metafiles are rendered at their size, icons drawn over the button face.
Decoded decodeWithOle(const void* bytes, std::size_t size) {
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, size));
  if (!memory) return {};
  std::memcpy(GlobalLock(memory.get()), bytes, size);
  GlobalUnlock(memory.get());
  ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(memory.get(), TRUE, stream.put()))) return {};
  memory.release();  // the stream frees it now
  ComPtr<IPicture> picture;
  if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture, picture.putVoid())) || !picture)
    return {};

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
    // Only a bitmap that WIC refused comes here; the picture deletes its own with it.
    BITMAP info{};
    const auto source = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    if (!GetObjectA(source, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight == 0) return {};
    UniqueBitmap copy(static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    return {std::move(copy), info.bmWidth, std::abs(info.bmHeight)};
  }
  if (type == PICTYPE_ICON) return iconBitmap(reinterpret_cast<HICON>(static_cast<UINT_PTR>(handle)), width, height);
  if ((type == PICTYPE_METAFILE || type == PICTYPE_ENHMETAFILE) && width > 0 && height > 0) {
    UniqueBitmap dib = makeDib(width, height);
    if (!dib) return {};
    paintInto(dib.get(), [&](HDC dc) {
      RECT all{0, 0, width, height};
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      picture->Render(dc, 0, 0, width, height, 0, hmHeight, hmWidth, -hmHeight, nullptr);
    });
    return {std::move(dib), width, height};
  }
  return {};
}

Decoded decodeBitmap(const void* bytes, std::size_t size) {
  if (size == 0) return {};
  if (Decoded decoded = decodeWithWic(bytes, size); decoded.bitmap) return decoded;
  return decodeWithOle(bytes, size);
}

}  // namespace

const BitmapPicture::Decoded& BitmapPicture::ready() const {
  if (pending_.valid()) {
    decoded_ = pending_.get();
    // Only the program's own background decodes beside start-up; the window is not whole without it.
    if (!decoded_.bitmap) cannotMake("the background picture", 0);
  }
  return decoded_;
}

// Null for an empty picture and for picture data of another type, so callers must test the result.
const BitmapPicture* bitmapOf(const ui::Picture& picture) {
  return dynamic_cast<const BitmapPicture*>(picture.data.get());
}

ui::Picture decodePicture(const void* bytes, std::size_t size) { return pictureOf(decodeBitmap(bytes, size)); }

ui::Picture decodePictureAsync(const void* bytes, std::size_t size) {
  auto pending = std::async(std::launch::async, [bytes, size] {
    // The thread's own apartment, left before the thread ends: no COM object outlives the decode,
    // only the bitmap comes back, and GDI objects belong to the process.
    const ComApartment com(COINIT_MULTITHREADED);
    return com.usable() ? decodeBitmap(bytes, size) : Decoded{};
  });
  return ui::Picture{std::make_shared<BitmapPicture>(std::move(pending))};
}

ui::Picture iconPicture(HICON icon, int width, int height) { return pictureOf(iconBitmap(icon, width, height)); }

Dpi Dpi::screen() {
  const WindowDc screen;
  Dpi dpi{GetDeviceCaps(screen.get(), LOGPIXELSX), GetDeviceCaps(screen.get(), LOGPIXELSY)};
  if (dpi.x <= 0) dpi.x = 96;
  if (dpi.y <= 0) dpi.y = 96;
  return dpi;
}

RECT Dpi::rect(const ui::Rect& twips) const {
  const int left = ui::twipsToPixels(twips.left, x);
  const int top = ui::twipsToPixels(twips.top, y);
  // Width and height are converted on their own, so a control keeps the same pixel size wherever
  // it stands. At 96 DPI, left 1440 and width 720 twips give 96 and 48 pixels, so right is 144.
  return RECT{left, top, left + ui::twipsToPixels(twips.width, x), top + ui::twipsToPixels(twips.height, y)};
}

// A point is 1/72 inch: 10 points at 96 DPI are 13.33, rounded to 13.
int Dpi::pixelsY(double points) const { return static_cast<int>(std::lround(points * y / 72.0)); }

HFONT GdiCache::font(const ui::Font& font) {
  const auto key = std::make_tuple(font.face, font.points, font.weight);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  // Negative height: the em height, so 8.25 points is 11 pixels at 96 DPI.
  HFONT made = CreateFontA(-dpi_.pixelsY(font.points), 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           font.face.c_str());
  fonts_.emplace(key, UniqueFont(required(made, "a font")));
  return made;
}

HBRUSH GdiCache::brush(COLORREF colour) {
  if (auto it = brushes_.find(colour); it != brushes_.end()) return it->second.get();
  HBRUSH made = required(CreateSolidBrush(colour), "a brush");
  brushes_.emplace(colour, UniqueBrush(made));
  return made;
}

HBITMAP ScaledBitmap::get(const BitmapPicture& source, int width, int height) {
  if (scaled_ && source_ == &source && width_ == width && height_ == height) return scaled_.get();
  reset();
  if (width <= 0 || height <= 0) return nullptr;
  scaled_ = makeDib(width, height);
  if (!scaled_) return nullptr;
  source_ = &source;
  width_ = width;
  height_ = height;
  paintInto(scaled_.get(), [&](HDC dc) {
    const UniqueMemoryDc from(CreateCompatibleDC(dc));
    HGDIOBJ old = SelectObject(from.get(), source.bitmap());
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);  // HALFTONE wants the brush origin reset after the mode
    StretchBlt(dc, 0, 0, width, height, from.get(), 0, 0, source.widthPixels(), source.heightPixels(), SRCCOPY);
    SelectObject(from.get(), old);
  });
  return scaled_.get();
}

void ScaledBitmap::reset() {
  scaled_.reset();
  source_ = nullptr;
  width_ = height_ = 0;
}

void drawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
  if (!bitmap) return;
  const UniqueMemoryDc from(CreateCompatibleDC(dc));
  HGDIOBJ old = SelectObject(from.get(), bitmap);
  BitBlt(dc, x, y, width, height, from.get(), 0, 0, SRCCOPY);
  SelectObject(from.get(), old);
}

}  // namespace win32
