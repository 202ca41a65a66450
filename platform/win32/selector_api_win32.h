#pragma once
// The selector's Windows functions, each looked up by name in its library on its first call,
// the way a declared external function is bound: a missing library or entry point fails then,
// not at program start.
#include "selector_api/selector_api.h"

namespace win32 {

class Win32SelectorApi : public selector_api::SelectorApi {
 public:
  selector_api::Handle GetCurrentProcess() override;
  std::int32_t OpenProcessToken(selector_api::Handle process, std::uint32_t access, selector_api::Handle& token) override;
  std::int32_t GetUserProfileDirectoryA(selector_api::Handle token, char* profileDir, std::uint32_t& size) override;
  selector_api::LResult SendMessageA(selector_api::Handle window, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam) override;
  std::uint64_t SHGetFileInfoA(const char* path, std::uint32_t fileAttributes, selector_api::ShFileInfoA& info,
                               std::uint32_t infoSize, std::uint32_t flags) override;
  std::int64_t FindExecutableA(const char* file, const char* directory, char* result) override;
  std::int32_t RegEnumKeyExA(selector_api::Handle key, std::uint32_t index, char* name, std::uint32_t& nameLength,
                             std::uint32_t* reserved, char* className, std::uint32_t& classLength,
                             selector_api::FileTime& lastWriteTime) override;

  // A function of a library, found on first use and kept.
  struct Entry {
    const char* library;
    const char* name;
    void* address = nullptr;
  };

 private:
  Entry getCurrentProcess_{"kernel32.dll", "GetCurrentProcess"};
  Entry openProcessToken_{"advapi32.dll", "OpenProcessToken"};
  Entry getUserProfileDirectory_{"userenv.dll", "GetUserProfileDirectoryA"};
  Entry sendMessage_{"user32.dll", "SendMessageA"};
  Entry shGetFileInfo_{"shell32.dll", "SHGetFileInfoA"};
  Entry findExecutable_{"shell32.dll", "FindExecutableA"};
  Entry regEnumKeyEx_{"advapi32.dll", "RegEnumKeyExA"};
};

}  // namespace win32
