#pragma once
// The handful of Windows functions the word-processor selector calls, with the real functions'
// signatures and semantics: buffers and lengths by reference, the real return codes. Handles are
// opaque integers so no Windows type reaches portable code.
//
// A function that cannot be found in its library when first called throws
// platform::Failure(kEntryPointNotFound) (or kDllNotFound for a missing library).
#include <cstdint>

namespace selector_api {

using Handle = std::uint64_t;  // HANDLE, HWND, HKEY
using LResult = std::int64_t;

inline constexpr Handle kHkeyClassesRoot = 0x80000000u;
inline constexpr std::uint32_t kTokenQuery = 8;
inline constexpr std::uint32_t kLbSetTabStops = 0x192;
inline constexpr std::uint32_t kShgfiTypeName = 0x400;
inline constexpr std::uint32_t kShgfiUseFileAttributes = 0x10;
inline constexpr std::int32_t kErrorSuccess = 0;
inline constexpr std::int32_t kErrorMoreData = 234;
inline constexpr std::int32_t kErrorNoMoreItems = 259;
inline constexpr std::int64_t kSeErrFnf = 2;
inline constexpr std::int64_t kSeErrNoAssoc = 31;

// Same layout as the ANSI SHFILEINFOA record of the 64-bit build (360 bytes).
struct ShFileInfoA {
  std::uint64_t hIcon;
  std::int32_t iIcon;
  std::uint32_t dwAttributes;
  char szDisplayName[260];
  char szTypeName[80];
};
static_assert(sizeof(ShFileInfoA) == 360);

struct FileTime {
  std::uint32_t dwLowDateTime;
  std::uint32_t dwHighDateTime;
};

class SelectorApi {
 public:
  virtual ~SelectorApi() = default;

  virtual Handle GetCurrentProcess() = 0;                                              // kernel32
  virtual std::int32_t OpenProcessToken(Handle process, std::uint32_t access, Handle& token) = 0;  // advapi32
  virtual std::int32_t GetUserProfileDirectoryA(Handle token, char* profileDir, std::uint32_t& size) = 0;  // userenv
  virtual LResult SendMessageA(Handle window, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam) = 0;  // user32
  virtual std::uint64_t SHGetFileInfoA(const char* path, std::uint32_t fileAttributes, ShFileInfoA& info,
                                       std::uint32_t infoSize, std::uint32_t flags) = 0;  // shell32
  // Returns the HINSTANCE value: > 32 found, 2 missing file, 31 no association.
  virtual std::int64_t FindExecutableA(const char* file, const char* directory, char* result) = 0;  // shell32
  virtual std::int32_t RegEnumKeyExA(Handle key, std::uint32_t index, char* name, std::uint32_t& nameLength,
                                     std::uint32_t* reserved, char* className, std::uint32_t& classLength,
                                     FileTime& lastWriteTime) = 0;  // advapi32
};

}  // namespace selector_api
