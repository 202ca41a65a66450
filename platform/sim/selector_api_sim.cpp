/*
 * Answers the selector's system calls from memory: one sorted list of keys holds extensions,
 * program ids and open commands, and FindExecutableA also checks the mapped host file. Tests fill
 * the keys through addKey() or associate(). Each system function begins with enter(), which counts
 * and logs the call, or throws if the function was made missing. File lookups go from the
 * extension's key to the key named by its default value.
 */
#include "sim/selector_api_sim.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "failure.h"
#include "ui/list_box.h"

namespace sim {
namespace {

bool sameNoCase(const std::string& a, const std::string& b) { return !ui::lessNoCase(a, b) && !ui::lessNoCase(b, a); }

constexpr std::size_t kMaxPath = 260;

}  // namespace

void SimSelectorApi::addKey(const std::string& name, const std::string& defaultValue, const std::string& keyClass) {
  if (Key* k = find(name)) {
    k->defaultValue = defaultValue;
    k->keyClass = keyClass;
    return;
  }
  Key key{name, defaultValue, keyClass, {}};
  // Keeps keys_ sorted, since RegEnumKeyExA uses its index straight into this list. Inserting can
  // move the elements, so a pointer from find() must not be held across addKey().
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key,
                                [](const Key& a, const Key& b) { return ui::lessNoCase(a.name, b.name); }),
               key);
}

void SimSelectorApi::setOpenCommand(const std::string& progId, const std::string& command) {
  // addKey() without values would blank the description and class of an existing key, so it is
  // called only for a new one.
  if (!find(progId)) addKey(progId);
  find(progId)->openCommand = command;
}

void SimSelectorApi::associate(const std::string& ext, const std::string& progId, const std::string& description,
                               const std::string& program) {
  addKey(ext, progId);
  addKey(progId, description);
  setOpenCommand(progId, "\"" + program + "\" \"%1\"");
}

SimSelectorApi::Key* SimSelectorApi::find(const std::string& name) {
  for (auto& k : keys_)
    if (sameNoCase(k.name, name)) return &k;
  return nullptr;
}

int SimSelectorApi::calls(const std::string& function) const {
  auto it = calls_.find(function);
  return it == calls_.end() ? 0 : it->second;
}

void SimSelectorApi::enter(const std::string& function) {
  // Thrown before the count and the log, so a call to a missing function shows in neither.
  if (missing_.count(function)) throw platform::Failure(platform::kEntryPointNotFound, "Can't find DLL entry point " + function);
  ++calls_[function];
  log_.push_back(function);
}

selector_api::Handle SimSelectorApi::GetCurrentProcess() {
  enter("GetCurrentProcess");
  return ~selector_api::Handle{0};  // the pseudo-handle (HANDLE)-1
}

std::int32_t SimSelectorApi::OpenProcessToken(selector_api::Handle, std::uint32_t, selector_api::Handle& token) {
  enter("OpenProcessToken");
  token = 0x2a4;
  return 1;
}

std::int32_t SimSelectorApi::GetUserProfileDirectoryA(selector_api::Handle, char* profileDir, std::uint32_t& size) {
  enter("GetUserProfileDirectoryA");
  if (!profile_) return 0;
  const auto needed = static_cast<std::uint32_t>(profile_->size() + 1);
  if (!profileDir || size < needed) {  // ERROR_INSUFFICIENT_BUFFER: nothing written
    size = needed;
    return 0;
  }
  std::memcpy(profileDir, profile_->c_str(), needed);
  size = needed;
  return 1;
}

selector_api::LResult SimSelectorApi::SendMessageA(selector_api::Handle window, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam) {
  enter("SendMessageA");
  SentMessage m{window, msg, wParam, {}};
  if (msg == selector_api::kLbSetTabStops && lParam != 0) {
    const auto* tabs = reinterpret_cast<const std::int32_t*>(lParam);
    // wParam is the number of entries. They are copied because the caller's array may be gone when
    // a test reads the record.
    m.tabStops.assign(tabs, tabs + wParam);
  }
  sent_.push_back(std::move(m));
  return 1;
}

std::uint64_t SimSelectorApi::SHGetFileInfoA(const char* path, std::uint32_t, selector_api::ShFileInfoA& info,
                                             std::uint32_t infoSize, std::uint32_t flags) {
  enter("SHGetFileInfoA");
  if (infoSize < sizeof(selector_api::ShFileInfoA) || !(flags & selector_api::kShgfiTypeName)) return 0;
  const std::string name = path;
  const auto dot = name.rfind('.');
  std::string typeName;
  if (dot != std::string::npos)
    if (Key* ext = find(name.substr(dot)); ext && !ext->defaultValue.empty())
      if (Key* cls = find(ext->defaultValue)) typeName = cls->defaultValue;
  const std::size_t n = std::min(typeName.size(), sizeof(info.szTypeName) - 1);
  std::memcpy(info.szTypeName, typeName.data(), n);
  info.szTypeName[n] = '\0';
  return 1;
}

std::int64_t SimSelectorApi::FindExecutableA(const char* file, const char*, char* result) {
  enter("FindExecutableA");
  result[0] = '\0';
  std::error_code ec;
  std::filesystem::path host;
  try {
    host = drives_.toHost(file);
  } catch (const platform::Failure&) {
    return selector_api::kSeErrFnf;
  }
  if (!std::filesystem::is_regular_file(host, ec)) return selector_api::kSeErrFnf;
  const std::string name = host.filename().string();
  const auto dot = name.rfind('.');
  Key* ext = dot == std::string::npos ? nullptr : find(name.substr(dot));
  Key* cls = ext && !ext->defaultValue.empty() ? find(ext->defaultValue) : nullptr;
  // An override replaces the result here and at the end, but not the file-not-found results above.
  if (!cls || cls->openCommand.empty()) return findOverride_.value_or(selector_api::kSeErrNoAssoc);
  // A quoted program path is unquoted; an unquoted one ends at the first space.
  const std::string& cmd = cls->openCommand;
  std::string program;
  // For "C:\a.exe" "%1" the closing quote is at index 9, so 8 characters from index 1 are taken:
  // C:\a.exe.
  if (cmd[0] == '"') program = cmd.substr(1, cmd.find('"', 1) - 1);
  else program = cmd.substr(0, cmd.find(' '));
  const std::size_t n = std::min(program.size(), kMaxPath - 1);
  std::memcpy(result, program.data(), n);
  result[n] = '\0';
  return findOverride_.value_or(33);
}

std::int32_t SimSelectorApi::RegEnumKeyExA(selector_api::Handle key, std::uint32_t index, char* name, std::uint32_t& nameLength,
                                           std::uint32_t* reserved, char* className, std::uint32_t& classLength,
                                           selector_api::FileTime& lastWriteTime) {
  enter("RegEnumKeyExA");
  if (key != selector_api::kHkeyClassesRoot || reserved || !name) return 87;  // ERROR_INVALID_PARAMETER
  if (index >= keys_.size()) return selector_api::kErrorNoMoreItems;
  const Key& k = keys_[index];
  // Both sizes are checked before anything is written, so one short buffer leaves both untouched.
  // On entry a length includes room for the null, on return it does not: .txt needs 5 and reports
  // 4, so a caller must reset it before the next index.
  if (k.name.size() >= nameLength || (className && k.keyClass.size() >= classLength)) return selector_api::kErrorMoreData;
  std::memcpy(name, k.name.c_str(), k.name.size() + 1);
  nameLength = static_cast<std::uint32_t>(k.name.size());
  if (className) {
    std::memcpy(className, k.keyClass.c_str(), k.keyClass.size() + 1);
    classLength = static_cast<std::uint32_t>(k.keyClass.size());
  }
  lastWriteTime = {0x5a3c0000u, 0x01d7e000u};
  return selector_api::kErrorSuccess;
}

}  // namespace sim
