#pragma once
// The product .exe that an e2e test executable drives, given on its command line.
#include <string>

namespace e2e {

// Windows path of the program, e.g. "Z:\\work\\build\\wordpick\\wordpick.exe".
const std::string& programUnderTest();
// Its folder, without a trailing backslash.
std::string programFolder();

}  // namespace e2e
