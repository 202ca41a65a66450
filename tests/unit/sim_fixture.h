#pragma once
// A simulated Windows on a fresh host folder: drive c: maps to <tmp>/c, the current folder is
// c:\work, and the user's profile is C:\users\user1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "failure.h"

#include "sim/desktop.h"
#include "sim/file_services_sim.h"

// The code of the failure the operation ends with, or 0 when it succeeds.
inline int failureCode(const std::function<void()>& op) {
  try {
    op();
  } catch (const platform::Failure& f) {
    return f.code();
  }
  return 0;
}

class SimWindows : public ::testing::Test {
 public:
  SimWindows() {
    // Parameterised tests have a "/" in their names: keep the folder one level deep.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
      if (c == '/') c = '_';
    root_ = std::filesystem::temp_directory_path() /
            ("kmx-unit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "c" / "work");
    std::filesystem::create_directories(root_ / "c" / "users" / "user1");
    desktop.drives().map('c', root_ / "c");
    desktop.drives().setCurrentFolder("c:\\work");
  }
  ~SimWindows() override {
    std::error_code ec;
    // Read-only fixtures must not stop the clean-up.
    for (auto& e : std::filesystem::recursive_directory_iterator(root_, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
  }

  // The host file behind a Windows path.
  std::filesystem::path host(const std::string& windowsPath) const { return desktop.drives().toHost(windowsPath); }
  std::string read(const std::string& windowsPath) const {
    std::ifstream in(host(windowsPath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write(const std::string& windowsPath, const std::string& bytes) const {
    std::filesystem::create_directories(host(windowsPath).parent_path());
    std::ofstream(host(windowsPath), std::ios::binary) << bytes;
  }
  bool exists(const std::string& windowsPath) const { return std::filesystem::exists(host(windowsPath)); }
  void makeReadOnly(const std::string& windowsPath) const {
    std::filesystem::permissions(host(windowsPath),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
  }

  std::filesystem::path root_;
  mutable sim::Desktop desktop{"Kestrelmark 2021"};
  sim::SimFileServices files{desktop.drives()};
};
