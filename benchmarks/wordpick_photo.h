#pragma once
// The selector's window geometry and its photograph, for the start-up benchmark and its bare
// program: the least a decode and a stretch of the photograph cost.
#include <windows.h>
#include <wincodec.h>

#include <string>

#include "ui/geometry.h"
#include "win32/owners_win32.h"
#include "win32/resource_ids.h"

namespace bench {

// The selector's client area and image box, in pixels at the display's DPI.
struct Layout {
  RECT client;  // on the screen
  RECT box;     // in the client area
};

inline Layout selectorLayout() {
  HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  auto x = [&](int twips) { return static_cast<LONG>(ui::twipsToPixels(twips, dpiX)); };
  auto y = [&](int twips) { return static_cast<LONG>(ui::twipsToPixels(twips, dpiY)); };
  return {{x(6690), y(3150), x(6690) + x(8565), y(3150) + y(4260)}, {x(-90), y(0), x(-90) + x(9225), y(0) + y(4575)}};
}

struct Photo {
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
};

// The photograph's bytes, from wordpick.exe's resources. Mapped for the life of the process.
inline std::string photoBytes(const std::string& exe) {
  HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  HRSRC found = module ? FindResourceA(module, MAKEINTRESOURCEA(KM_IDR_PHOTO), RT_RCDATA) : nullptr;
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  if (!loaded) return {};
  return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
}

// WIC decodes the JPEG's 24-bit pixels straight into a DIB section: the least a decode costs.
inline Photo decodePhoto(const std::string& bytes) {
  const win32::ComApartment com(COINIT_MULTITHREADED);
  win32::ComPtr<IWICImagingFactory> factory;
  win32::ComPtr<IWICStream> stream;
  win32::ComPtr<IWICBitmapDecoder> decoder;
  win32::ComPtr<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;
  WICPixelFormatGUID format{};
  if (!com.usable() ||
      FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              factory.putVoid())) ||
      FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                          static_cast<DWORD>(bytes.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&width, &height)) ||
      FAILED(frame->GetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR)
    return {};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), static_cast<LONG>(width), -static_cast<LONG>(height), 1, 24, BI_RGB};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const UINT stride = (width * 3 + 3) / 4 * 4;
  if (!dib || FAILED(frame->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) return {};
  return {dib, static_cast<int>(width), static_cast<int>(height)};
}

// Stretches the photograph over `box` on dc, as the selector's image box does.
inline void stretch(HDC dc, const Photo& photo, const RECT& box) {
  HDC from = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(from, photo.bitmap);
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, from, 0, 0, photo.width, photo.height,
             SRCCOPY);
  SelectObject(from, old);
  DeleteDC(from);
}

}  // namespace bench
