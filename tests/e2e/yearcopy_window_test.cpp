// The copy program as a user meets it on the real Windows API: start-up at last year's folder
// and the program's own, a copy run and its count, a failing run that ends the program, the
// fallback picture, and the ways out.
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

  // The image box: the one Static of the window without text at the given rectangle.
  bool imageAt(const RECT& want) {
    for (const Control& c : window().controls())
      if (c.className == "Static" && c.text.empty() && EqualRect(&c.rect, &want)) return true;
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
  EXPECT_EQ(w.control("Static", kInstructions).text, kInstructions);
  EXPECT_TRUE(imageAt(pxRect(6180, 0, 480, 480))) << describe(w.controls());
  EXPECT_FALSE(findMessageBox(program().id()));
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
  EXPECT_EQ(names.size(), 5u) << "expected ., .., yearcopy.exe, Jones.KMX and smith.kmx";
}

enum class Jpeg { None, Good, Corrupt };

struct FallbackCase {
  const char* name;
  Jpeg jpeg;  // "3.jpg" in the start-up folder
};

class CopyFallback : public CopyProgram, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(CopyFallback, WithoutLastYearsFolderThePictureFillsTheWindowWithoutAMessage) {
  if (GetParam().jpeg != Jpeg::None)
    writeFile(kInstalled + "\\3.jpg", GetParam().jpeg == Jpeg::Good ? kTinyJpeg : std::string("not a picture"));
  writeFile(kInstalled + "\\here.kmx", "h");
  Window& w = start();
  EXPECT_FALSE(findMessageBox(program().id()));
  EXPECT_EQ(listBoxRows(dir1().hwnd), (std::vector<std::string>{"c:\\", "Kestrelmark 2021"}));
  EXPECT_EQ(listBoxRows(dir2().hwnd), (std::vector<std::string>{"c:\\", "Kestrelmark 2021"}));
  EXPECT_EQ(listBoxRows(file1().hwnd), std::vector<std::string>{"here.kmx"});
  // As wide as the window and 800 twips taller, 800 twips above the client area.
  RECT outer{};
  GetWindowRect(w.handle(), &outer);
  const RECT want{0, px(-800), outer.right - outer.left, px(-800) + px((outer.bottom - outer.top) * 15 + 800)};
  EXPECT_TRUE(imageAt(want)) << "expected the image box at " << describe(want) << describe(w.controls());
  EXPECT_TRUE(program().running());
}

INSTANTIATE_TEST_SUITE_P(Pictures, CopyFallback,
                         ::testing::Values(FallbackCase{"Picture", Jpeg::Good}, FallbackCase{"CorruptPicture", Jpeg::Corrupt},
                                           FallbackCase{"NoPicture", Jpeg::None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyProgram, EscEndsTheProgram) {
  lastYear();
  Window& w = start();
  w.bringToFront();
  w.press({keys::Esc});
  EXPECT_EQ(program().waitExit(), 0u);
}

TEST_F(CopyProgram, ExitEndsTheProgram) {
  lastYear();
  Window& w = start();
  w.click(exitButton());
  program().waitExit();
  EXPECT_FALSE(findMessageBox(program().id()));
}

}  // namespace
}  // namespace e2e
