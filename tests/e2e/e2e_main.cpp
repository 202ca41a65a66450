// Entry point of the e2e test executables: gtest's options, then --program=<path of the .exe>.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "program_under_test.h"

namespace e2e {
namespace {
std::string program;
}

const std::string& programUnderTest() { return program; }

std::string programFolder() {
  const auto slash = program.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : program.substr(0, slash);
}

}  // namespace e2e

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--program=", 10) == 0) e2e::program = argv[i] + 10;
  }
  if (e2e::program.empty()) {
    std::fprintf(stderr, "usage: %s [gtest options] --program=<Windows path of the program under test>\n", argv[0]);
    return 2;
  }
  if (GetFileAttributesA(e2e::program.c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::fprintf(stderr, "the program under test %s does not exist\n", e2e::program.c_str());
    return 2;
  }

  // Pixel positions and texts are checked against fixed values: refuse a setting they do not hold in.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  if (GetACP() != 1252 || dpi != 96) {
    std::fprintf(stderr, "expected ANSI code page 1252 at 96 DPI, the session has code page %u at %d DPI\n", GetACP(), dpi);
    return 2;
  }
  return RUN_ALL_TESTS();
}
