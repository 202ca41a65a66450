#pragma once
// Checks the e2e tests share on top of the driver; each failure says what it saw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/driver.h"

namespace e2e {

// No message box of the process is open; else the box that is, by title and prompt.
inline ::testing::AssertionResult noMessageBox(DWORD processId) {
  if (const auto box = findMessageBox(processId)) return ::testing::AssertionFailure() << "a message box is open, " << describe(*box);
  return ::testing::AssertionSuccess();
}

// "#rrggbb".
inline std::string colourName(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Within tolerance in each of red, green and blue: decoding and stretching move a colour a little.
inline bool nearColour(COLORREF a, COLORREF b, int tolerance = 16) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}  // namespace e2e
