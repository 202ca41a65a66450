#include "win32/selector_api_win32.h"

#include <windows.h>
#include <shellapi.h>
#include <userenv.h>

#include <cstddef>
#include <string>

#include "failure.h"

namespace win32 {
namespace {

// The portable records must be the real ones byte for byte: they are passed straight through.
static_assert(sizeof(selector_api::ShFileInfoA) == sizeof(SHFILEINFOA));
static_assert(offsetof(selector_api::ShFileInfoA, iIcon) == offsetof(SHFILEINFOA, iIcon));
static_assert(offsetof(selector_api::ShFileInfoA, dwAttributes) == offsetof(SHFILEINFOA, dwAttributes));
static_assert(offsetof(selector_api::ShFileInfoA, szDisplayName) == offsetof(SHFILEINFOA, szDisplayName));
static_assert(offsetof(selector_api::ShFileInfoA, szTypeName) == offsetof(SHFILEINFOA, szTypeName));
static_assert(sizeof(selector_api::FileTime) == sizeof(FILETIME));

template <class F>
F resolve(Win32SelectorApi::Entry& entry) {
  // F must be the function's exact pointer type, calling convention included, because the stored
  // address has no type; callers take it by decltype from the Windows headers. The library is not
  // freed here, which keeps the address valid. A throw leaves address null, so the next call tries
  // again.
  if (!entry.address) {
    HMODULE module = LoadLibraryA(entry.library);
    if (!module) throw platform::Failure(platform::kDllNotFound, std::string("File not found: ") + entry.library);
    FARPROC proc = GetProcAddress(module, entry.name);
    if (!proc)
      throw platform::Failure(platform::kEntryPointNotFound,
                              std::string("Can't find DLL entry point ") + entry.name + " in " + entry.library);
    entry.address = reinterpret_cast<void*>(proc);
  }
  return reinterpret_cast<F>(entry.address);
}

template <class T>
T handleOf(selector_api::Handle h) {
  return reinterpret_cast<T>(static_cast<std::uintptr_t>(h));
}

selector_api::Handle portable(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

// The predefined keys are 32-bit values sign-extended to a pointer (HKEY_CLASSES_ROOT is
// 0xFFFFFFFF80000000 on x64); the portable constant carries only the low 32 bits.
HKEY keyOf(selector_api::Handle h) {
  if (h >= 0x80000000u && h <= 0x800000FFu)
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(static_cast<DWORD>(h)))));
  return handleOf<HKEY>(h);
}

}  // namespace

selector_api::Handle Win32SelectorApi::GetCurrentProcess() {
  return portable(resolve<decltype(&::GetCurrentProcess)>(getCurrentProcess_)());
}

std::int32_t Win32SelectorApi::OpenProcessToken(selector_api::Handle process, std::uint32_t access, selector_api::Handle& token) {
  auto fn = resolve<decltype(&::OpenProcessToken)>(openProcessToken_);
  HANDLE got = nullptr;
  const BOOL ok = fn(handleOf<HANDLE>(process), access, &got);
  token = portable(got);
  return ok;
}

std::int32_t Win32SelectorApi::GetUserProfileDirectoryA(selector_api::Handle token, char* profileDir, std::uint32_t& size) {
  auto fn = resolve<decltype(&::GetUserProfileDirectoryA)>(getUserProfileDirectory_);
  DWORD n = size;
  const BOOL ok = fn(handleOf<HANDLE>(token), profileDir, &n);
  size = n;
  return ok;
}

selector_api::LResult Win32SelectorApi::SendMessageA(selector_api::Handle window, std::uint32_t msg, std::uint64_t wParam,
                                               std::int64_t lParam) {
  auto fn = resolve<decltype(&::SendMessageA)>(sendMessage_);
  return fn(handleOf<HWND>(window), msg, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

std::uint64_t Win32SelectorApi::SHGetFileInfoA(const char* path, std::uint32_t fileAttributes, selector_api::ShFileInfoA& info,
                                               std::uint32_t infoSize, std::uint32_t flags) {
  auto fn = resolve<decltype(&::SHGetFileInfoA)>(shGetFileInfo_);
  return fn(path, fileAttributes, reinterpret_cast<SHFILEINFOA*>(&info), infoSize, flags);
}

std::int64_t Win32SelectorApi::FindExecutableA(const char* file, const char* directory, char* result) {
  auto fn = resolve<decltype(&::FindExecutableA)>(findExecutable_);
  // The HINSTANCE returned is really a number: above 32 means success, anything else is an error
  // code.
  return reinterpret_cast<std::intptr_t>(fn(file, directory, result));
}

std::int32_t Win32SelectorApi::RegEnumKeyExA(selector_api::Handle key, std::uint32_t index, char* name,
                                             std::uint32_t& nameLength, std::uint32_t* reserved, char* className,
                                             std::uint32_t& classLength, selector_api::FileTime& lastWriteTime) {
  auto fn = resolve<decltype(&::RegEnumKeyExA)>(regEnumKeyEx_);
  DWORD nameLen = nameLength;
  DWORD classLen = classLength;
  DWORD reservedValue = reserved ? *reserved : 0;
  const LONG result = fn(keyOf(key), index, name, &nameLen, reserved ? &reservedValue : nullptr, className,
                         className ? &classLen : nullptr, reinterpret_cast<FILETIME*>(&lastWriteTime));
  nameLength = nameLen;
  if (className) classLength = classLen;
  return result;
}

}  // namespace win32
