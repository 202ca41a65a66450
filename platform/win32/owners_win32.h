#pragma once
// Owners of what the system hands out: each holds one handle, COM reference or allocation and
// gives it back on every way out. One template serves every kind; a kind says what its empty
// value is and how it is given back.
#include <windows.h>
#include <objbase.h>

#include <utility>

namespace win32 {

template <typename Kind>
class Owned {
 public:
  using Raw = typename Kind::Raw;

  Owned() = default;
  explicit Owned(Raw raw) : raw_(raw) {}
  ~Owned() { reset(); }
  Owned(Owned&& other) noexcept : raw_(std::exchange(other.raw_, Kind::empty())) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(std::exchange(other.raw_, Kind::empty()));
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Raw get() const { return raw_; }
  explicit operator bool() const { return raw_ != Kind::empty(); }
  // Holds `raw` instead, and gives back what was held; false when giving it back failed.
  bool reset(Raw raw = Kind::empty()) {
    const Raw old = std::exchange(raw_, raw);
    return old == Kind::empty() || Kind::release(old);
  }
  Raw release() { return std::exchange(raw_, Kind::empty()); }
  // Where a function that hands out a new one writes it; what was held is given back first.
  Raw* put() {
    reset();
    return &raw_;
  }

 private:
  Raw raw_ = Kind::empty();
};

// What an owner holds when it holds nothing: INVALID_HANDLE_VALUE for the kernel's handles, which
// CreateFile and FindFirstFile give on failure, null for the rest.
struct EmptyIsInvalid {
  using Raw = HANDLE;
  static Raw empty() { return INVALID_HANDLE_VALUE; }
};
template <typename Handle>
struct EmptyIsNull {
  using Raw = Handle;
  static Raw empty() { return nullptr; }
};

// A file, folder or other kernel object from CreateFile.
struct FileKind : EmptyIsInvalid {
  static bool release(Raw h) { return CloseHandle(h) != FALSE; }
};
using UniqueFile = Owned<FileKind>;

// A search from FindFirstFile.
struct FindKind : EmptyIsInvalid {
  static bool release(Raw h) { return FindClose(h) != FALSE; }
};
using UniqueFind = Owned<FindKind>;

// A font, brush or bitmap. It must not be selected into a DC when it goes.
template <typename Handle>
struct GdiObjectKind : EmptyIsNull<Handle> {
  static bool release(Handle h) { return DeleteObject(h) != FALSE; }
};
using UniqueFont = Owned<GdiObjectKind<HFONT>>;
using UniqueBrush = Owned<GdiObjectKind<HBRUSH>>;
using UniqueBitmap = Owned<GdiObjectKind<HBITMAP>>;

// A memory DC from CreateCompatibleDC.
struct MemoryDcKind : EmptyIsNull<HDC> {
  static bool release(Raw dc) { return DeleteDC(dc) != FALSE; }
};
using UniqueMemoryDc = Owned<MemoryDcKind>;

// An icon loaded with LoadImage without LR_SHARED.
struct IconKind : EmptyIsNull<HICON> {
  static bool release(Raw icon) { return DestroyIcon(icon) != FALSE; }
};
using UniqueIcon = Owned<IconKind>;

// Memory from GlobalAlloc.
struct GlobalKind : EmptyIsNull<HGLOBAL> {
  static bool release(Raw memory) { return GlobalFree(memory) == nullptr; }
};
using UniqueGlobal = Owned<GlobalKind>;

// Text the system allocated with LocalAlloc (FormatMessage's FORMAT_MESSAGE_ALLOCATE_BUFFER).
struct LocalTextKind : EmptyIsNull<char*> {
  static bool release(Raw text) { return LocalFree(text) == nullptr; }
};
using UniqueLocalText = Owned<LocalTextKind>;

// One reference to a COM interface.
template <class T>
struct ComKind : EmptyIsNull<T*> {
  static bool release(T* p) {
    p->Release();
    return true;
  }
};
template <class T>
class ComPtr : public Owned<ComKind<T>> {
 public:
  using Owned<ComKind<T>>::Owned;
  T* operator->() const { return this->get(); }
  // put() for the functions that write an interface through a void**.
  void** putVoid() { return reinterpret_cast<void**>(this->put()); }
};

// A window's DC from GetDC, or the screen's for no window, given back to the window when the
// owner goes.
class WindowDc {
 public:
  explicit WindowDc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() { ReleaseDC(window_, dc_); }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The calling thread joins a COM apartment (COINIT_APARTMENTTHREADED or COINIT_MULTITHREADED) for
// the owner's life and leaves it when the owner goes, on the same thread. Every ComPtr the
// thread made must be gone by then.
class ComApartment {
 public:
  explicit ComApartment(DWORD model) : result_(CoInitializeEx(nullptr, model | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // COM can be used on this thread: joined now, or already in an apartment of the other kind.
  bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

}  // namespace win32
