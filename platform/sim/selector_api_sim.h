#pragma once
// The selector's Windows functions over a simulated HKEY_CLASSES_ROOT, profile folder and file
// associations, with the real functions' return codes and buffer behaviour.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "selector_api/selector_api.h"
#include "sim/drives.h"

namespace sim {

struct SentMessage {
  selector_api::Handle window;
  std::uint32_t msg;
  std::uint64_t wParam;
  std::vector<std::int32_t> tabStops;  // for LB_SETTABSTOPS: the array passed, if any
};

class SimSelectorApi : public selector_api::SelectorApi {
 public:
  explicit SimSelectorApi(Drives& drives) : drives_(drives) {}

  // A subkey of HKEY_CLASSES_ROOT with its default value and its class. Subkeys enumerate in
  // case-insensitive order, as the registry keeps them; names are matched case-insensitively.
  void addKey(const std::string& name, const std::string& defaultValue = {}, const std::string& keyClass = {});
  void setOpenCommand(const std::string& progId, const std::string& command);
  // ".ext" -> progId ("description") -> shell\open\command "\"program\" \"%1\"".
  void associate(const std::string& ext, const std::string& progId, const std::string& description,
                 const std::string& program);
  std::size_t keyCount() const { return keys_.size(); }

  // The profile directory the token reports; none: the query fails and writes nothing.
  void setProfileDirectory(std::optional<std::string> dir) { profile_ = std::move(dir); }
  // The named function cannot be found in its library.
  void makeMissing(const std::string& function) { missing_.insert(function); }
  // FindExecutableA returns this value instead of its own, filling the buffer as usual.
  void overrideFindResult(std::optional<std::int64_t> v) { findOverride_ = v; }

  const std::vector<SentMessage>& sentMessages() const { return sent_; }
  int calls(const std::string& function) const;
  // Every call made, in order, by function name.
  const std::vector<std::string>& callLog() const { return log_; }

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

 private:
  struct Key {
    std::string name;
    std::string defaultValue;
    std::string keyClass;
    std::string openCommand;
  };
  void enter(const std::string& function);
  Key* find(const std::string& name);

  Drives& drives_;
  std::vector<Key> keys_;
  std::optional<std::string> profile_ = "C:\\users\\user1";
  std::set<std::string> missing_;
  std::optional<std::int64_t> findOverride_;
  std::vector<SentMessage> sent_;
  std::map<std::string, int> calls_;
  std::vector<std::string> log_;
};

}  // namespace sim
