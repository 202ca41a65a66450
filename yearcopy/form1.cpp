#include "yearcopy/form1.h"

#include <functional>

#include "failure.h"
#include "ui/paths.h"

namespace yearcopy {
namespace {

using ui::Align;
using ui::Border;
using ui::Font;
using ui::Look;

const Font kSansSerif{"MS Sans Serif", 8.25, 400};
constexpr ui::Colour kPeach = 0x00C0E0FF;
constexpr ui::Colour kPink = 0x00C0C0FF;
constexpr ui::Colour kWhite = 0x00FFFFFF;

ui::FormArgs windowSettings(ui::Toolkit& toolkit) {
  ui::FormArgs args;
  args.caption = Caption;
  args.client = {1080, 1320, 6660, 6210};
  args.border = ui::FormBorder::FixedSingle;
  args.font = Font{"Arial", 8.25, 400};
  args.back = 0x00ADC8E0;
  args.picture = toolkit.asset(ui::Asset::Photo);
  args.keyPreview = true;
  return args;
}

ui::ControlArgs control(const char* name, ui::Rect rect, int tabIndex, Look look = {}) {
  return {name, rect, tabIndex, std::move(look)};
}

ui::LabelArgs label(const char* name, const char* caption, ui::Rect rect, int tabIndex, Look look) {
  return {control(name, rect, tabIndex, std::move(look)), caption};
}

constexpr const char* CR = "\r";
constexpr const char* CRLF = "\r\n";

std::string instructions() {
  return std::string("1.  On the above left (FROM) go to the location of last year's client files.") + CRLF +
         "      Files to be copied will automatically appear in the white box if found." + CRLF +
         "      Files will appear in the white box" + CRLF +
         "2.  On the above right (TO), select where you want your 2021 client files" + CRLF +
         "      to be located." + CR +
         "3.  Click the COPY button" + CRLF + CRLF +
         "When you click COPY, any client files (which end with the file extension KMX) are copied from the "
         "location at left to the new location at right.   No files are deleted.";
}

// A folder's path and a name joined with one backslash; a drive's root already ends in one.
std::string inFolder(const std::string& folder, const std::string& name) { return ui::withBackslash(folder) + name; }

// Runs one step whose failure is passed over: the next step runs as if it had succeeded.
void skippingFailure(const std::function<void()>& step) {
  try {
    step();
  } catch (const platform::Failure&) {
  }
}

}  // namespace

Form1::Form1(ui::Toolkit& toolkit, files::FileServices& files)
    : tk_(toolkit),
      files_(files),
      form_(toolkit, windowSettings(toolkit)),
      File1(form_.add(ui::FileListArgs{control("File1", {585, 3030, 2565, 1425}, 11, {.font = kSansSerif}), "*.kmx"})),
      Command2(form_.add(ui::ButtonArgs{
          control("Command2", {5085, 3555, 915, 465}, 10, {.font = Font{"MS Sans Serif", 9.75, 700}, .back = kPeach}),
          "EXIT"})),
      Command1(form_.add(ui::ButtonArgs{
          control("Command1", {3360, 3555, 1590, 465}, 8, {.font = Font{"MS Sans Serif", 12, 700}, .back = kPeach}),
          "COPY"})),
      Dir2(form_.addDirList(control("Dir2", {3360, 1380, 2715, 1605}, 3, {.font = kSansSerif, .back = kWhite}))),
      Drive2(form_.addDriveList(control("Drive2", {3360, 1005, 2715, 315}, 2, {.font = kSansSerif, .back = kWhite}))),
      Dir1(form_.addDirList(control("Dir1", {585, 1380, 2565, 1605}, 1, {.font = kSansSerif, .back = kPink}))),
      Drive1(form_.addDriveList(control("Drive1", {585, 1005, 2565, 315}, 0, {.font = kSansSerif, .back = kPink}))),
      Label5(form_.add(label("Label5", "", {540, 4740, 5490, 1275}, 9,
                             {.back = kWhite, .fore = 0x00004000, .border = Border::None, .align = Align::Left}))),
      Label3(form_.add(label("Label3", "COPY PREVIOUS YEAR CLIENT FILES", {600, 120, 5490, 315}, 6,
                             {.font = Font{"Arial", 11.25, 700}, .back = kPeach, .border = Border::FixedSingle,
                              .align = Align::Centre}))),
      Label2(form_.add(label("Label2", "Copy To", {4200, 720, 1215, 300}, 5,
                             {.back = kPeach, .fore = 0x00000000, .border = Border::FixedSingle, .align = Align::Centre}))),
      Label1(form_.add(label("Label1", "Copy From", {1200, 720, 1335, 300}, 4,
                             {.back = kPeach, .fore = 0x00000000, .border = Border::FixedSingle, .align = Align::Centre}))),
      Label4(form_.add(label("Label4", "", {360, 4620, 5850, 1470}, 7, {.back = kPeach, .border = Border::FixedSingle}))),
      Image1(form_.add(ui::ImageArgs{control("Image1", {6180, 0, 480, 480}, -1), toolkit.asset(ui::Asset::Icon),
                                     /*stretch=*/true})) {
  form_.onLoad = [this] { Form1_Load(); };
  form_.onKeyPress = [this](std::int16_t& KeyAscii) { Form1_KeyPress(KeyAscii); };
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Drive1.onChange = [this] { Drive1_Change(); };
  Drive2.onChange = [this] { Drive2_Change(); };
  Dir1.onChange = [this] { Dir1_Change(); };
}

// ---- Start-up and the ways out -------------------------------------------------------------

void Form1::Form1_Load() {
  int erl = 0;  // the last numbered line passed
  try {
    Label5.setCaption(instructions());

    erl = 100;
    Dir1.setPath(DefaultFromFolder);  // Dir1_Change points File1 at it inside this assignment
    Dir2.setPath(tk_.programFolder());
  } catch (const platform::Failure&) {
    // Last year's folder or the program's folder cannot be shown: the picture takes over the
    // window, without a message. Before line 100 there is nothing to make up for.
    if (erl == 100) FallbackPicture();
  }
}

void Form1::FallbackPicture() {
  // The box becomes as wide as the window and 800 twips taller, shifted up by as much, so the
  // stretched picture covers the whole client area. A step that fails is passed over: when
  // "3.jpg" is missing or no picture, the box keeps the icon, stretched over the window.
  skippingFailure([&] { Image1.setTop(-800); });
  skippingFailure([&] { Image1.setLeft(0); });
  skippingFailure([&] { Image1.setHeight(form_.outerSize().height + 800); });
  skippingFailure([&] { Image1.setWidth(form_.outerSize().width); });
  skippingFailure([&] { Image1.setVisible(true); });
  skippingFailure([&] { Image1.setPicture(tk_.loadPicture("3.jpg")); });
}

void Form1::Command2_Click() { tk_.end(); }

void Form1::Form1_KeyPress(std::int16_t& KeyAscii) {
  if (KeyAscii == 27) tk_.end();
}

// ---- Folder choosers -----------------------------------------------------------------------

void Form1::Drive1_Change() { Dir1.setPath(Drive1.drive()); }

void Form1::Drive2_Change() { Dir2.setPath(Drive2.drive()); }

void Form1::Dir1_Change() { File1.setPath(Dir1.path()); }

// ---- Copy run ------------------------------------------------------------------------------

void Form1::Command1_Click() {
  try {
    int CopiedCount = 0;
    if (File1.listCount() <= 0) return;
    const int last = File1.listCount() - 1;  // fixed for the whole run
    for (int i = 0; i <= last; ++i) {
      const std::string source = inFolder(Dir1.path(), File1.entry(i));
      const std::string target = inFolder(Dir2.path(), File1.entry(i));
      ReadabilityProbe(source);
      files_.copyFile(source, target);
      ++CopiedCount;
    }
    files_.finishCopies(Dir2.path());
    tk_.messageBox(std::to_string(CopiedCount) + " files successfully transferred", "Success");
  } catch (const platform::Failure&) {
    // Nothing is undone: what was copied stays, the rest is not tried. The copy service only
    // clears away its own working files.
    files_.finishCopies(Dir2.path());
    tk_.messageBox("Unable to copy files", "Unable to copy files");
    tk_.end();
  }
}

void Form1::ReadabilityProbe(const std::string& source) {
  // Opening the source for reading, and closing it again, fails on a missing or locked file
  // before its copy is begun.
  files_.closeAll();
  files_.openForInput(source);
  files_.closeAll();
}

}  // namespace yearcopy
