// The copy window's start-up, its fallback picture and its ways out.
#include <string>
#include <vector>

#include "yearcopy_fixture.h"

namespace {

// Form1_Load fills this caption, not the constructor, so start() must come first. The expected
// text fixes the line endings too: "to be located." is followed by a lone \r where the others are
// \r\n, and evening them out in instructions() would fail here.
TEST_F(Yearcopy, InstructionsAreWrittenByteForByte) {
  start();
  EXPECT_EQ(app->Label5.caption(),
            "1.  On the above left (FROM) go to the location of last year's client files.\r\n"
            "      Files to be copied will automatically appear in the white box if found.\r\n"
            "      Files will appear in the white box\r\n"
            "2.  On the above right (TO), select where you want your 2021 client files\r\n"
            "      to be located.\r"
            "3.  Click the COPY button\r\n"
            "\r\n"
            "When you click COPY, any client files (which end with the file extension KMX) are copied from the location "
            "at left to the new location at right.   No files are deleted.");
}

// ---- Start-up over the folders that can or cannot be shown ------------------------------------

enum class Jpeg { None, Good, Corrupt };

// One start-up situation with its expected result: the fields down to jpeg arrange the disk, the
// rest say what the window must then show.
struct StartCase {
  const char* name;
  const char* startFolder;  // the current folder when the program starts
  bool defaultFolder;       // "c:\2020 Kestrelmark" exists
  bool programFolder;       // the program's folder exists
  Jpeg jpeg;                // "3.jpg" in the start-up folder
  std::string dir1, dir2;
  std::vector<std::string> files;
  std::string drive;  // both drive lists
  bool fallback;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartCase. A failing case is then printed by its name.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class YearcopyStartup : public Yearcopy, public ::testing::WithParamInterface<StartCase> {};

// The disk and the current folder are arranged before start(), because building the window already
// makes its lists read the start-up folder.
TEST_P(YearcopyStartup, ListsAndPictureAfterStart) {
  const StartCase& c = GetParam();
  std::filesystem::create_directories(host("d:\\apps"));
  desktop.drives().setCurrentFolder(c.startFolder);
  const std::string here = c.startFolder;
  write(here + "\\here.kmx", "h");
  // Written in the opposite order to the expected list, with one extension in capitals and one
  // file that "*.kmx" must leave out.
  if (c.defaultFolder) {
    write("c:\\2020 Kestrelmark\\b.kmx", "b");
    write("c:\\2020 Kestrelmark\\A.KMX", "a");
    write("c:\\2020 Kestrelmark\\notes.txt", "n");
  }
  // The fixture's constructor has already made this folder, so a case without it has to take it
  // away again. Dir2 then fails after Dir1 has moved.
  if (!c.programFolder) std::filesystem::remove_all(host(kProgram));
  if (c.jpeg == Jpeg::Good) write(here + "\\3.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF rest of a photograph");
  if (c.jpeg == Jpeg::Corrupt) write(here + "\\3.jpg", "not a picture at all");

  start();
  EXPECT_TRUE(desktop.shown());
  EXPECT_FALSE(desktop.ended());
  EXPECT_TRUE(desktop.messageBoxes().empty());
  EXPECT_TRUE(desktop.unhandledFailures().empty());
  EXPECT_EQ(app->Dir1.path(), c.dir1);
  // File1 has no start-up code of its own: it follows Dir1 through Dir1_Change, or stays in the
  // start-up folder when Dir1 could not move.
  EXPECT_EQ(app->File1.path(), c.dir1);
  EXPECT_EQ(entries(), c.files);
  EXPECT_EQ(app->Dir2.path(), c.dir2);
  // Start-up sets the folder lists but not the drive lists, so a start from d: still shows "d:
  // [DATA]" while both folders are on c:.
  EXPECT_EQ(app->Drive1.drive(), c.drive);
  EXPECT_EQ(app->Drive2.drive(), c.drive);

  const auto outer = app->window().outerSize();
  // The fallback box: the window's outer size, 800 twips taller and shifted up by as much.
  const ui::Rect fullWindow{0, -800, outer.width, outer.height + 800};
  const ui::Rect corner{6180, 0, 480, 480};
  EXPECT_EQ(app->Image1.rect(), c.fallback ? fullWindow : corner);
  EXPECT_TRUE(app->Image1.visible());
  EXPECT_TRUE(app->Image1.stretch());
  ASSERT_TRUE(app->Image1.picture());
  // The simulated "3.jpg" loads as a picture of no pixels; the icon is 64 by 64.
  EXPECT_EQ(app->Image1.picture().data->widthPixels(), c.jpeg == Jpeg::Good && c.fallback ? 0 : 64);
  // The window's own picture, the photograph, stays in every case.
  EXPECT_EQ(app->window().settings().picture.data->widthPixels(), 2380);
}

const std::vector<std::string> kDefaultFiles{"A.KMX", "b.kmx"};
const std::vector<std::string> kHereFiles{"here.kmx"};

// Either folder failing brings the fallback. BothFoldersThere has a good "3.jpg" yet keeps the
// small icon, which shows that the picture is loaded only after a failure. In NoProgramFolder,
// Dir1 keeps its new folder although Dir2 fails afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, YearcopyStartup,
    ::testing::Values(
        StartCase{"BothFoldersThere", "c:\\work", true, true, Jpeg::Good, kFrom, kProgram, kDefaultFiles, "c:", false},
        StartCase{"NoDefaultFolderWithPicture", "c:\\work", false, true, Jpeg::Good, "c:\\work", "c:\\work", kHereFiles,
                  "c:", true},
        StartCase{"NoDefaultFolderCorruptPicture", "c:\\work", false, true, Jpeg::Corrupt, "c:\\work", "c:\\work",
                  kHereFiles, "c:", true},
        StartCase{"NoDefaultFolderNoPicture", "c:\\work", false, true, Jpeg::None, "c:\\work", "c:\\work", kHereFiles,
                  "c:", true},
        StartCase{"NoProgramFolder", "c:\\work", true, false, Jpeg::Good, kFrom, "c:\\work", kDefaultFiles, "c:", true},
        StartCase{"StartedFromAnotherDrive", "d:\\apps", true, true, Jpeg::None, kFrom, kProgram, kDefaultFiles,
                  "d: [DATA]", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Keyboard and the ways out ----------------------------------------------------------------

TEST_F(Yearcopy, FocusStartsOnTheFromDriveAndTabFollowsTheTabIndexes) {
  start();
  std::vector<std::string> visited;
  // Eight rounds cover the seven stops and the return to Drive1. The tab indexes in between, 4 to
  // 7 and 9, belong to labels, which take no focus.
  for (int i = 0; i < 8; ++i) {
    visited.push_back(desktop.focus()->name());
    desktop.pressTab();
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"Drive1", "Dir1", "Drive2", "Dir2", "Command1", "Command2", "File1", "Drive1"}));
}

struct WayOut {
  const char* name;
  std::function<void(sim::Desktop&, yearcopy::Form1&)> act;
};

void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

class YearcopyWayOut : public Yearcopy, public ::testing::WithParamInterface<WayOut> {};

TEST_P(YearcopyWayOut, EndsTheProgramAtOnce) {
  start();
  GetParam().act(desktop, *app);
  EXPECT_TRUE(desktop.ended());
  EXPECT_TRUE(desktop.messageBoxes().empty());
  // Nothing runs after the end.
  write("c:\\work\\late.kmx", "x");
  // This gives the list a file to copy, so an empty list cannot be the reason why the click on
  // COPY copies nothing.
  app->File1.setPath("c:\\work");
  desktop.click(app->Command1);
  EXPECT_TRUE(noting.copies.empty());
}

// Ten presses are more than one full round of the seven stops, so a control that cannot be reached
// ends the loop and fails the assertion. ASSERT_EQ leaves only this helper; the calling test goes
// on.
void tabTo(sim::Desktop& desktop, const ui::Control& control) {
  for (int i = 0; i < 10 && desktop.focus() != &control; ++i) desktop.pressTab();
  ASSERT_EQ(desktop.focus(), &control);
}

// Esc is tried from three different controls because the window previews keys: Form1_KeyPress must
// see code 27 whichever control has the focus.
INSTANTIATE_TEST_SUITE_P(
    Ways, YearcopyWayOut,
    ::testing::Values(WayOut{"ExitClicked", [](sim::Desktop& d, yearcopy::Form1& f) { d.click(f.Command2); }},
                      WayOut{"SpaceOnExit",
                             [](sim::Desktop& d, yearcopy::Form1& f) {
                               tabTo(d, f.Command2);
                               d.pressSpace();
                             }},
                      WayOut{"EscOnTheFromDrive", [](sim::Desktop& d, yearcopy::Form1&) { d.typeChar(27); }},
                      WayOut{"EscOnTheFileList",
                             [](sim::Desktop& d, yearcopy::Form1& f) {
                               tabTo(d, f.File1);
                               d.typeChar(27);
                             }},
                      WayOut{"EscOnCopy",
                             [](sim::Desktop& d, yearcopy::Form1& f) {
                               tabTo(d, f.Command1);
                               d.typeChar(27);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Yearcopy, AnyOtherKeyPassesUnchangedAndTheProgramGoesOn) {
  start();
  for (std::int16_t code : {std::int16_t{'a'}, std::int16_t{'C'}, std::int16_t{13}, std::int16_t{32}, std::int16_t{28}}) {
    // The handler takes the key by reference and could change it, so a copy is passed and compared
    // with the original. Code 28 is the direct neighbour of Esc, 27.
    std::int16_t key = code;
    app->window().onKeyPress(key);
    EXPECT_EQ(key, code);
  }
  EXPECT_FALSE(desktop.ended());
}

}  // namespace
