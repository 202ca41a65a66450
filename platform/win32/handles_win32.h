#pragma once
// Owners of the system's handles: each holds one and releases it on every way out. One template
// serves every kind; a kind says what its empty value is and how it is released.
#include <windows.h>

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
  // Releases what is held and holds `raw` instead; false when releasing failed.
  bool reset(Raw raw = Kind::empty()) {
    const bool ok = raw_ == Kind::empty() || Kind::release(raw_);
    raw_ = raw;
    return ok;
  }
  Raw release() { return std::exchange(raw_, Kind::empty()); }

 private:
  Raw raw_ = Kind::empty();
};

// A file, folder or other kernel object from CreateFile.
struct FileKind {
  using Raw = HANDLE;
  static Raw empty() { return INVALID_HANDLE_VALUE; }
  static bool release(Raw h) { return CloseHandle(h) != FALSE; }
};
using UniqueFile = Owned<FileKind>;

// A search from FindFirstFile.
struct FindKind {
  using Raw = HANDLE;
  static Raw empty() { return INVALID_HANDLE_VALUE; }
  static bool release(Raw h) { return FindClose(h) != FALSE; }
};
using UniqueFind = Owned<FindKind>;

}  // namespace win32
