// The copy program as a user meets it on the real Windows API: start-up at last year's folder
// and the program's own, a copy run and its count, a failing run that ends the program, the
// fallback picture, and the ways out.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "yearcopy_fixture.h"

namespace e2e {
namespace {

const std::string kInstructions =
    "1.  On the above left (FROM) go to the location of last year's client files.\r\n"
    "      Files to be copied will automatically appear in the white box if found.\r\n"
    "      Files will appear in the white box\r\n"
    "2.  On the above right (TO), select where you want your 2021 client files\r\n"
    "      to be located.\r"
    "3.  Click the COPY button\r\n"
    "\r\n"
    "When you click COPY, any client files (which end with the file extension KMX) are copied from the location at "
    "left to the new location at right.   No files are deleted.";

class CopyProgram : public CopyTest {
 protected:
  // Last year's folder with two client files, a file that is none, and a subfolder.
  void lastYear() {
    makeFolder(kLastYear);
    makeFolder(kLastYear + "\\Archive");
    writeFile(kLastYear + "\\smith.kmx", "Smith's file");
    writeFile(kLastYear + "\\Jones.KMX", "Jones's file");
    writeFile(kLastYear + "\\notes.txt", "not a client file");
  }

  // The Statics of the window at exactly that rectangle.
  std::vector<Control> staticsAt(const RECT& want) {
    std::vector<Control> found;
    for (const Control& c : window().controls())
      if (c.className == "Static" && EqualRect(&c.rect, &want)) found.push_back(c);
    return found;
  }
  // The image box: the one Static of the window without text at the given rectangle.
  bool imageAt(const RECT& want) {
    for (const Control& c : staticsAt(want))
      if (c.text.empty()) return true;
    return false;
  }
};

TEST_F(CopyProgram, StartsAtLastYearsFolderAndTheProgramsFolder) {
  lastYear();
  Window& w = start();
  EXPECT_EQ(w.caption(), kCopyCaption);
  EXPECT_EQ(w.clientSize().cx, px(6660));
  EXPECT_EQ(w.clientSize().cy, px(6210));
  EXPECT_EQ(w.clientOrigin().x, px(1080));
  EXPECT_EQ(w.clientOrigin().y, px(1320));

  EXPECT_EQ(listBoxRows(dir1().hwnd), (std::vector<std::string>{"c:\\", "2020 Kestrelmark", "Archive"}));
  EXPECT_EQ(listBoxRows(file1().hwnd), (std::vector<std::string>{"Jones.KMX", "smith.kmx"}));
  const auto to = listBoxRows(dir2().hwnd);
  ASSERT_FALSE(to.empty());
  EXPECT_EQ(to.back(), "Kestrelmark 2021");
  EXPECT_EQ(chosen(drive1()), "c:");
  EXPECT_EQ(chosen(drive2()), "c:");
  // The instructions are the label's, in the white box inside the peach frame.
  const std::vector<Control> label5 = staticsAt(pxRect(540, 4740, 5490, 1275));
  ASSERT_EQ(label5.size(), 1u) << "expected one Static at the instructions' place; the window's controls:"
                               << describe(w.controls());
  EXPECT_EQ(label5[0].text, kInstructions);
  EXPECT_TRUE(imageAt(pxRect(6180, 0, 480, 480))) << describe(w.controls());
  EXPECT_TRUE(noMessageBox(program().id()));
}

TEST_F(CopyProgram, CopyCopiesEveryClientFileAndCountsThem) {
  lastYear();
  writeFile(kInstalled + "\\smith.kmx", "last year's copy of Smith, longer");
  start();
  window().click(copyButton());
  const MessageBoxInfo box = waitMessageBox(program());
  EXPECT_EQ(box.title, "Success");
  EXPECT_EQ(box.text, "2 files successfully transferred");
  dismiss(box);
  EXPECT_EQ(readFile(kInstalled + "\\smith.kmx"), "Smith's file");
  EXPECT_EQ(readFile(kInstalled + "\\Jones.KMX"), "Jones's file");
  EXPECT_FALSE(fileExists(kInstalled + "\\notes.txt"));
  EXPECT_EQ(readFile(kLastYear + "\\smith.kmx"), "Smith's file");
  EXPECT_TRUE(program().running());

  // Again: the same count, every file copied anew.
  writeFile(kInstalled + "\\Jones.KMX", "changed");
  window().click(copyButton());
  const MessageBoxInfo again = waitMessageBox(program());
  EXPECT_EQ(again.text, "2 files successfully transferred");
  dismiss(again);
  EXPECT_EQ(readFile(kInstalled + "\\Jones.KMX"), "Jones's file");
}

TEST_F(CopyProgram, AReadOnlyTargetStopsTheRunAndEndsTheProgram) {
  lastYear();
  writeFile(kInstalled + "\\smith.kmx", "keep me");
  setReadOnly(kInstalled + "\\smith.kmx", true);
  start();
  window().click(copyButton());
  const MessageBoxInfo box = waitMessageBox(program());
  EXPECT_EQ(box.title, "Unable to copy files");
  EXPECT_EQ(box.text, "Unable to copy files");
  dismiss(box);
  program().waitExit();
  // "Jones.KMX" comes first in the list and was copied; the read-only file is as it was, and no
  // temporary file is left beside it.
  EXPECT_EQ(readFile(kInstalled + "\\Jones.KMX"), "Jones's file");
  EXPECT_EQ(readFile(kInstalled + "\\smith.kmx"), "keep me");
  std::vector<std::string> names;
  WIN32_FIND_DATAA data{};
  HANDLE find = FindFirstFileA((kInstalled + "\\*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  do names.emplace_back(data.cFileName);
  while (FindNextFileA(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "Jones.KMX", "smith.kmx", "yearcopy.exe"}));
}

enum class Jpeg { None, Good, Corrupt };

// Where the box shows through, between the controls: the strip right of the lists and the gap
// under the TO folder list (twips in the client area).
const POINT kRightStrip{px(6400), px(3000)};
const POINT kUnderDir2{px(4350), px(3100)};
// The application icon, stretched over the box, shows its blue ground at the first and its
// yellow triangle at the second.
constexpr COLORREF kIconBlue = RGB(0x1f, 0x4e, 0x79);
constexpr COLORREF kIconYellow = RGB(0xf2, 0xc1, 0x4e);

struct FallbackCase {
  const char* name;
  Jpeg jpeg;  // "3.jpg" in the start-up folder
  COLORREF atRightStrip, underDir2;  // what the box shows there
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class CopyFallback : public CopyProgram, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(CopyFallback, WithoutLastYearsFolderThePictureFillsTheWindowWithoutAMessage) {
  const FallbackCase& c = GetParam();
  if (c.jpeg != Jpeg::None) writeFile(kInstalled + "\\3.jpg", c.jpeg == Jpeg::Good ? kTinyJpeg : std::string("not a picture"));
  writeFile(kInstalled + "\\here.kmx", "h");
  Window& w = start();
  EXPECT_TRUE(noMessageBox(program().id()));
  EXPECT_EQ(listBoxRows(dir1().hwnd), (std::vector<std::string>{"c:\\", "Kestrelmark 2021"}));
  EXPECT_EQ(listBoxRows(dir2().hwnd), (std::vector<std::string>{"c:\\", "Kestrelmark 2021"}));
  EXPECT_EQ(listBoxRows(file1().hwnd), std::vector<std::string>{"here.kmx"});
  // As wide as the window and 800 twips taller, 800 twips above the client area.
  RECT outer{};
  GetWindowRect(w.handle(), &outer);
  const RECT want{0, px(-800), outer.right - outer.left, px(-800) + px((outer.bottom - outer.top) * 15 + 800)};
  EXPECT_TRUE(imageAt(want)) << "expected the image box at " << describe(want) << describe(w.controls());

  // What the box shows: the loaded picture, or the icon it kept. The first paint may still come.
  w.bringToFront();
  const auto shows = [&](POINT at, COLORREF want) { return nearColour(w.pixel(at), want); };
  waitUntil([&] { return shows(kRightStrip, c.atRightStrip) && shows(kUnderDir2, c.underDir2); }, Millis{3000});
  EXPECT_TRUE(shows(kRightStrip, c.atRightStrip))
      << "right of the lists: expected " << colourName(c.atRightStrip) << ", the screen shows " << colourName(w.pixel(kRightStrip));
  EXPECT_TRUE(shows(kUnderDir2, c.underDir2))
      << "under the TO folders: expected " << colourName(c.underDir2) << ", the screen shows " << colourName(w.pixel(kUnderDir2));
  EXPECT_TRUE(program().running());
}

INSTANTIATE_TEST_SUITE_P(Pictures, CopyFallback,
                         ::testing::Values(FallbackCase{"Picture", Jpeg::Good, kTinyJpegColour, kTinyJpegColour},
                                           FallbackCase{"CorruptPicture", Jpeg::Corrupt, kIconBlue, kIconYellow},
                                           FallbackCase{"NoPicture", Jpeg::None, kIconBlue, kIconYellow}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Ways out ---------------------------------------------------------------------------------

struct WayOutCase {
  const char* name;
  std::function<void(CopyProgram&, Window&)> act;
};
void PrintTo(const WayOutCase& c, std::ostream* os) { *os << c.name; }

class CopyWayOut : public CopyProgram, public ::testing::WithParamInterface<WayOutCase> {};

// A message box on the way out would keep the program running: waitExit then fails naming it.
TEST_P(CopyWayOut, EndsTheProgramAtOnce) {
  lastYear();
  Window& w = start();
  GetParam().act(*this, w);
  EXPECT_EQ(program().waitExit(Millis{5000}), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, CopyWayOut,
                         ::testing::Values(WayOutCase{"Esc",
                                                      [](CopyProgram&, Window& w) {
                                                        w.bringToFront();
                                                        w.press({keys::Esc});
                                                      }},
                                           WayOutCase{"ExitClicked", [](CopyProgram& t, Window& w) { w.click(t.exitButton()); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
