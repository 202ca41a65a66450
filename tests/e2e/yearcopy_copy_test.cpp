// The copy run on the real file system, where client files get lost: names outside the code
// page, two volumes that look like one, a deep TO folder, a copy killed half-way, another copy
// still at work, and the failures that must stop the run without harming a file.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "yearcopy_fixture.h"

namespace e2e {
namespace {

const std::wstring kLastYearW = L"c:\\2020 Kestrelmark";
const std::wstring kInstalledW = L"c:\\Kestrelmark 2021";

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The names of the TO folder as a user would read them, without the program itself.
std::vector<std::wstring> clientFolder(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const auto& name : folderNames(folder))
    if (name != L"yearcopy.exe") names.push_back(name);
  return names;
}

std::string describe(const std::vector<std::wstring>& names) {
  std::string out = "{";
  for (const auto& n : names) out += (out.size() > 1 ? ", " : "") + toUtf8(n);
  return out + "}";
}

// A Windows file held open by the test as another program would hold it.
class HeldFile {
 public:
  HeldFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING)
      : h_(CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (h_ == INVALID_HANDLE_VALUE) throw StepFailed("expected to hold " + toUtf8(path) + " open, error " + std::to_string(GetLastError()));
  }
  ~HeldFile() { CloseHandle(h_); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  HANDLE h_;
};

class CopyRun : public CopyTest {
 public:
  void TearDown() override {
    program().kill();
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) runUnix("umount -l '" + *it + "'");
    for (const auto& undo : undo_) undo();
    CopyTest::TearDown();
  }

  // A fresh tmpfs volume at the Windows folder, made empty first; removed at the end.
  void mountVolume(const std::string& folder, const std::string& options = "") {
    removeTree(folder);
    makeFolder(folder);
    const std::string at = unixPath(folder);
    runUnix("mount -t tmpfs " + (options.empty() ? "" : "-o " + options + " ") + "tmpfs '" + at + "'");
    mounts_.push_back(at);
  }
  void atEnd(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

  // Clicks COPY and reads the box it ends with.
  MessageBoxInfo copy() {
    window().click(copyButton());
    return waitMessageBox(program(), Millis{60000});
  }
  void expectSuccess(int count) {
    const MessageBoxInfo box = copy();
    EXPECT_EQ(box.title, "Success") << describe(box);
    EXPECT_EQ(box.text, std::to_string(count) + " files successfully transferred") << describe(box);
    dismiss(box);
  }
  void expectFailure() {
    const MessageBoxInfo box = copy();
    EXPECT_EQ(box.title, "Unable to copy files") << describe(box);
    EXPECT_EQ(box.text, "Unable to copy files") << describe(box);
    dismiss(box);
    program().waitExit();
  }

 private:
  std::vector<std::string> mounts_;
  std::vector<std::function<void()>> undo_;
};

// ---- Names outside the code page ------------------------------------------------------------

TEST_F(CopyRun, EveryClientFileIsListedAndCopiedUnderItsOwnName) {
  // "Māller" reads "Maller" in code page 1252, and "Dvořák" as a name that does not open.
  makeFolder(kLastYearW);
  writeFile(kLastYearW + L"\\Maller.kmx", "Maller");
  writeFile(kLastYearW + L"\\M\u0101ller.kmx", "M\xC4\x81ller");
  writeFile(kLastYearW + L"\\Dvo\u0159\u00E1k.kmx", "Dvorak");
  makeFolder(kLastYearW + L"\\\u0141\u00F3d\u017A");
  writeFile(kLastYearW + L"\\\u0141\u00F3d\u017A\\\u0150rs.kmx", "Ors");
  makeFolder(kInstalledW + L"\\\u014Csaka");
  start();

  EXPECT_EQ(listBoxRowsWide(file1().hwnd),
            (std::vector<std::wstring>{L"Dvo\u0159\u00E1k.kmx", L"Maller.kmx", L"M\u0101ller.kmx"}));
  expectSuccess(3);
  EXPECT_EQ(readFile(kInstalledW + L"\\Maller.kmx"), "Maller");
  EXPECT_EQ(readFile(kInstalledW + L"\\M\u0101ller.kmx"), "M\xC4\x81ller");
  EXPECT_EQ(readFile(kInstalledW + L"\\Dvo\u0159\u00E1k.kmx"), "Dvorak");

  // Such folders open in both lists, and show as they are named.
  openRow(dir1(), L"\u0141\u00F3d\u017A");
  ASSERT_TRUE(waitUntil([&] { return listBoxRowsWide(file1().hwnd) == std::vector<std::wstring>{L"\u0150rs.kmx"}; }))
      << describe(listBoxRowsWide(file1().hwnd));
  const auto to = listBoxRowsWide(dir2().hwnd);
  EXPECT_NE(std::find(to.begin(), to.end(), L"\u014Csaka"), to.end()) << describe(to);
  openRow(dir2(), L"\u014Csaka");  // taken before the click that follows it
  expectSuccess(1);
  EXPECT_EQ(readFile(kInstalledW + L"\\\u014Csaka\\\u0150rs.kmx"), "Ors");
}

// ---- The same file, and what only looks like it --------------------------------------------

TEST_F(CopyRun, AStaleTargetOnAnotherVolumeIsReplacedThoughItLooksLikeTheSource) {
  // Two fresh volumes: each one's first file gets the same number, and Wine gives both the same
  // serial, so the two files share what names a file on Windows, as on cloned disks.
  mountVolume(kInstalled);
  writeFile(kInstalled + "\\smith.kmx", "last year's copy");
  mountVolume(kLastYear);
  writeFile(kLastYear + "\\smith.kmx", "this year's Smith");
  ASSERT_TRUE(CopyFileA(programUnderTest().c_str(), (kInstalled + "\\yearcopy.exe").c_str(), FALSE));

  BY_HANDLE_FILE_INFORMATION source{}, target{};
  for (auto [path, info] : {std::pair{kLastYear + "\\smith.kmx", &source}, std::pair{kInstalled + "\\smith.kmx", &target}}) {
    HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    GetFileInformationByHandle(h, info);
    CloseHandle(h);
  }
  ASSERT_EQ(source.dwVolumeSerialNumber, target.dwVolumeSerialNumber) << "the two volumes must look like one";
  ASSERT_EQ(source.nFileIndexLow, target.nFileIndexLow) << "the two files must look like one";

  start();
  expectSuccess(1);
  EXPECT_EQ(readFile(kInstalled + "\\smith.kmx"), "this year's Smith");
  EXPECT_EQ(readFile(kLastYear + "\\smith.kmx"), "this year's Smith");
}

struct SameFolderCase {
  const char* name;
  // The program is installed in last year's folder and started by this path.
  std::string exe;
};

void PrintTo(const SameFolderCase& c, std::ostream* os) { *os << c.name; }

class SameFolder : public CopyRun, public ::testing::WithParamInterface<SameFolderCase> {};

TEST_P(SameFolder, CopyingEachFileOntoItselfLeavesItAsItWas) {
  makeFolder(kLastYear);
  writeFile(kLastYear + "\\smith.kmx", "Smith's file");
  writeFile(kLastYear + "\\Jones.KMX", "Jones's file");
  setReadOnly(kLastYear + "\\Jones.KMX", true);
  ASSERT_TRUE(CopyFileA(programUnderTest().c_str(), (kLastYear + "\\yearcopy.exe").c_str(), FALSE));
  if (GetParam().exe.rfind("y:", 0) == 0) {
    // y: for c:, made here: the system lists no such letter, but paths on it open.
    const std::string c = unixPath("c:\\");  // .../dosdevices/c:
    const std::string link = c.substr(0, c.find_last_of('/')) + "/y:";
    runUnix("ln -sfn ../drive_c '" + link + "'");
    atEnd([link] { runUnix("rm -f '" + link + "'"); });
  }
  // A copy through a new file would keep the bytes and the last-write time, but not the file.
  const auto fileIndex = [](const std::string& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  };
  const std::uint64_t before = fileIndex(kLastYear + "\\smith.kmx");
  const std::string folder = GetParam().exe.substr(0, GetParam().exe.find_last_of('\\'));
  start(GetParam().exe, folder);
  ASSERT_EQ(lstrcmpiA(listBoxRows(dir2().hwnd).back().c_str(), "2020 Kestrelmark"), 0)
      << "the TO list must show last year's folder, it shows " << quoted(listBoxRows(dir2().hwnd).back());

  expectSuccess(2);
  EXPECT_EQ(readFile(kLastYear + "\\smith.kmx"), "Smith's file");
  EXPECT_EQ(readFile(kLastYear + "\\Jones.KMX"), "Jones's file");
  EXPECT_EQ(fileIndex(kLastYear + "\\smith.kmx"), before) << "the file must be the same file, not a copy put in its place";
  EXPECT_EQ(clientFolder(kLastYearW), (std::vector<std::wstring>{L"Jones.KMX", L"smith.kmx"})) << describe(clientFolder(kLastYearW));
  setReadOnly(kLastYear + "\\Jones.KMX", false);
}

INSTANTIATE_TEST_SUITE_P(Paths, SameFolder,
                         ::testing::Values(SameFolderCase{"TheSameFolder", "c:\\2020 Kestrelmark\\yearcopy.exe"},
                                           SameFolderCase{"AnotherLetter", "y:\\2020 Kestrelmark\\yearcopy.exe"},
                                           SameFolderCase{"AnotherCase", "C:\\2020 KESTRELMARK\\yearcopy.exe"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A deep TO folder ------------------------------------------------------------------------

TEST_F(CopyRun, EveryTargetThatFitsADeepFolderIsCopied) {
  // A TO folder of 242 characters: "...\client.kmx" takes 253 of the 260 a path may have.
  const std::string deep = kInstalled + "\\" + std::string(242 - kInstalled.size() - 1, 'd');
  ASSERT_EQ(deep.size(), 242u);
  makeFolder(deep);
  ASSERT_TRUE(CopyFileA(programUnderTest().c_str(), (deep + "\\yearcopy.exe").c_str(), FALSE));
  makeFolder(kLastYear);
  writeFile(kLastYear + "\\client.kmx", "a new client");
  writeFile(kLastYear + "\\ab.kmx", "this year's ab");
  writeFile(deep + "\\ab.kmx", "last year's ab");

  start(deep + "\\yearcopy.exe", deep);
  expectSuccess(2);
  EXPECT_EQ(readFile(deep + "\\client.kmx"), "a new client");
  EXPECT_EQ(readFile(deep + "\\ab.kmx"), "this year's ab");
  EXPECT_EQ(clientFolder(wide(deep)), (std::vector<std::wstring>{L"ab.kmx", L"client.kmx"})) << describe(clientFolder(wide(deep)));
}

TEST_F(CopyRun, ATargetAtADrivesRootIsCopiedOrReplaced) {
  makeFolder(kLastYear);
  writeFile(kLastYear + "\\km-new.kmx", "a new client");
  writeFile(kLastYear + "\\km-old.kmx", "this year's");
  writeFile("c:\\km-old.kmx", "last year's");
  ASSERT_TRUE(CopyFileA(programUnderTest().c_str(), "c:\\km-yearcopy.exe", FALSE));
  atEnd([] {
    for (const char* name : {"c:\\km-yearcopy.exe", "c:\\km-new.kmx", "c:\\km-old.kmx"}) removeFile(name);
  });

  start("c:\\km-yearcopy.exe", "c:\\");
  expectSuccess(2);
  EXPECT_EQ(readFile("c:\\km-new.kmx"), "a new client");
  EXPECT_EQ(readFile("c:\\km-old.kmx"), "this year's");
  EXPECT_FALSE(fileExists("c:\\~kmxcopy")) << "the working folder stays at the root";
}

// ---- A copy cut short ------------------------------------------------------------------------

struct KilledCase {
  const char* name;
  bool oldTarget;  // last year's copy of the big file is in the TO folder
};

void PrintTo(const KilledCase& c, std::ostream* os) { *os << c.name; }

class KilledCopy : public CopyRun, public ::testing::WithParamInterface<KilledCase> {};

TEST_P(KilledCopy, LeavesTheOldTargetWholeAndNothingAfterTheNextRun) {
  makeFolder(kLastYear);
  writeFile(kLastYear + "\\small.kmx", "small");
  // Several gigabytes that read fast: a sparse file.
  writeFile(kLastYear + "\\big.kmx", "");
  runUnix("truncate -s 6G '" + unixPath(kLastYear + "\\big.kmx") + "'");
  if (GetParam().oldTarget) writeFile(kInstalled + "\\big.kmx", "last year's big file");

  start();
  window().click(copyButton());
  // Killed once the copy of the big file is well under way.
  const auto writtenSoFar = [&] {
    std::uint64_t most = 0;
    for (const std::string& folder : {kInstalled, kInstalled + "\\~kmxcopy"})
      for (const auto& name : folderNames(wide(folder))) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExW((wide(folder) + L"\\" + name).c_str(), GetFileExInfoStandard, &data) &&
            !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"yearcopy.exe")
          most = std::max(most, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
      }
    return most;
  };
  ASSERT_TRUE(waitUntil([&] { return writtenSoFar() > 64u << 20; }, Millis{60000})) << "the copy did not get under way";
  program().kill();

  if (GetParam().oldTarget) {
    EXPECT_EQ(readFile(kInstalled + "\\big.kmx"), "last year's big file");
  } else {
    EXPECT_FALSE(fileExists(kInstalled + "\\big.kmx")) << "a half-copied client file must not stay as one";
  }
  EXPECT_FALSE(fileExists(kInstalled + "\\small.kmx"));

  // The next run, with last year's big file now small, leaves only the clients' files.
  writeFile(kLastYear + "\\big.kmx", "big, after all");
  start();
  expectSuccess(2);
  EXPECT_EQ(readFile(kInstalled + "\\big.kmx"), "big, after all");
  EXPECT_EQ(clientFolder(kInstalledW), (std::vector<std::wstring>{L"big.kmx", L"small.kmx"})) << describe(clientFolder(kInstalledW));
}

INSTANTIATE_TEST_SUITE_P(Targets, KilledCopy,
                         ::testing::Values(KilledCase{"NewTarget", false}, KilledCase{"OldTarget", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyRun, TidyingUpSparesWhatAnotherCopyIsWritingAndWhatIsNotItsOwn) {
  makeFolder(kLastYear);
  writeFile(kLastYear + "\\smith.kmx", "this year's Smith");
  writeFile(kInstalled + "\\smith.kmx", "last year's Smith");  // replaced through the working folder
  // Another copy at work in the same TO folder; an earlier version's killed temporary file; the
  // user's own files that look alike.
  makeFolder(kInstalled + "\\~kmxcopy");
  auto other = std::make_unique<HeldFile>(kInstalledW + L"\\~kmxcopy\\~kmx999-1.tmp", GENERIC_WRITE | DELETE, 0, CREATE_NEW);
  writeFile(kInstalled + "\\~kmx999-1740000.tmp", std::string(100000, 'x'));
  writeFile(kInstalled + "\\~kmx-notes.tmp", "the user's");

  start();
  expectSuccess(1);
  EXPECT_EQ(readFile(kInstalled + "\\smith.kmx"), "this year's Smith");
  EXPECT_EQ(clientFolder(kInstalledW), (std::vector<std::wstring>{L"smith.kmx", L"~kmx-notes.tmp", L"~kmxcopy"}))
      << describe(clientFolder(kInstalledW));
  EXPECT_EQ(folderNames(kInstalledW + L"\\~kmxcopy"), std::vector<std::wstring>{L"~kmx999-1.tmp"});

  // Once the other copy has gone, the next run leaves nothing of either.
  other.reset();
  expectSuccess(1);
  EXPECT_EQ(clientFolder(kInstalledW), (std::vector<std::wstring>{L"smith.kmx", L"~kmx-notes.tmp"}))
      << describe(clientFolder(kInstalledW));
}

TEST_F(CopyRun, AWorkingFileNameAKilledCopyLeftIsPassedOver) {
  // A killed copy of a process with the same number as this one left its first working files.
  makeFolder(kLastYear);
  writeFile(kLastYear + "\\smith.kmx", "this year's Smith");
  writeFile(kInstalled + "\\smith.kmx", "last year's Smith");
  start();
  makeFolder(kInstalled + "\\~kmxcopy");
  for (int n = 1; n <= 3; ++n)
    writeFile(kInstalled + "\\~kmxcopy\\~kmx" + std::to_string(program().id()) + "-" + std::to_string(n) + ".tmp", "stale");

  expectSuccess(1);
  EXPECT_EQ(readFile(kInstalled + "\\smith.kmx"), "this year's Smith");
  EXPECT_EQ(clientFolder(kInstalledW), std::vector<std::wstring>{L"smith.kmx"}) << describe(clientFolder(kInstalledW));
}

// ---- Failures that stop the run --------------------------------------------------------------

struct FaultCase {
  const char* name;
  // Arranges the fault; last year's folder holds "a.kmx" (copied first) and "b.kmx", and the
  // TO folder "b.kmx" of last year, unless the case says otherwise. Runs before the start, or
  // after it when `afterStart`.
  std::function<void(CopyRun&, std::vector<std::unique_ptr<HeldFile>>&)> arrange;
  bool afterStart = false;
  std::wstring toFolder = kInstalledW;  // where the old "b.kmx" lies and the copy goes
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Fault : public CopyRun, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Fault, StopsTheRunAndHarmsNoFile) {
  const FaultCase& c = GetParam();
  makeFolder(kLastYear);
  writeFile(kLastYear + "\\a.kmx", "this year's a");
  writeFile(kLastYear + "\\b.kmx", std::string(1 << 20, 'b'));
  std::vector<std::unique_ptr<HeldFile>> held;
  if (!c.afterStart) c.arrange(*this, held);
  writeFile(c.toFolder + L"\\b.kmx", "last year's b");
  start();
  if (c.toFolder != kInstalledW) openRow(dir2(), c.toFolder.substr(c.toFolder.find_last_of(L'\\') + 1));
  if (c.afterStart) c.arrange(*this, held);

  expectFailure();
  held.clear();
  EXPECT_EQ(readFile(c.toFolder + L"\\b.kmx"), "last year's b");
  EXPECT_EQ(readFile(c.toFolder + L"\\a.kmx"), "this year's a") << "the file before the failure stays copied";
  const auto left = clientFolder(c.toFolder);
  for (const auto& name : left)
    EXPECT_TRUE(name == L"a.kmx" || name == L"b.kmx" || name == L"Full") << "left behind: " << toUtf8(name);
  if (auto source = readFile(kLastYear + "\\b.kmx")) {
    EXPECT_EQ(source->size(), 1u << 20);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Fault,
    ::testing::Values(
        FaultCase{"ReadOnlyTarget",
                  [](CopyRun&, auto&) { setReadOnly(kInstalled + "\\b.kmx", true); }, true},
        FaultCase{"TargetHeldOpen",
                  [](CopyRun&, auto& held) {
                    held.push_back(std::make_unique<HeldFile>(kInstalledW + L"\\b.kmx", GENERIC_READ | GENERIC_WRITE,
                                                              FILE_SHARE_READ | FILE_SHARE_WRITE));
                  },
                  true},
        FaultCase{"SourceLocked",
                  [](CopyRun&, auto& held) {
                    held.push_back(std::make_unique<HeldFile>(kLastYearW + L"\\b.kmx", GENERIC_READ | GENERIC_WRITE, 0));
                  },
                  true},
        FaultCase{"SourceVanished", [](CopyRun&, auto&) { removeFile(kLastYear + "\\b.kmx"); }, true},
        FaultCase{"DiskFull",
                  [](CopyRun& t, auto&) { t.mountVolume(kInstalled + "\\Full", "size=256k"); },
                  false, kInstalledW + L"\\Full"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
