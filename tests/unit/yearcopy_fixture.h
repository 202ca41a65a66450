#pragma once
// The copy program on a simulated Windows: c: as in SimWindows, d: labelled "DATA", the
// program in "c:\Kestrelmark 2021", and file services that note every call the window makes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim_fixture.h"
#include "yearcopy/form1.h"

inline constexpr const char* kFrom = "c:\\2020 Kestrelmark";
inline constexpr const char* kProgram = "c:\\Kestrelmark 2021";

// Passes every call on to the simulated services and notes the copies, with whether a file was
// open when one began.
class NotingFiles : public files::FileServices {
 public:
  explicit NotingFiles(sim::SimFileServices& files) : files_(files) {}
  void closeAll() override { files_.closeAll(); }
  void openForOutput(const std::string& path) override { files_.openForOutput(path); }
  void printLine(const std::string& text) override { files_.printLine(text); }
  void openForInput(const std::string& path) override { files_.openForInput(path); }
  void makeDirectory(const std::string& path) override { files_.makeDirectory(path); }
  void copyFile(const std::string& source, const std::string& target) override {
    copies.push_back(source + " -> " + target);
    if (files_.fileOpen()) openDuringCopy = true;
    files_.copyFile(source, target);
  }
  void finishCopies(const std::string& folder) noexcept override { files_.finishCopies(folder); }

  std::vector<std::string> copies;
  bool openDuringCopy = false;

 private:
  sim::SimFileServices& files_;
};

class Yearcopy : public SimWindows {
 public:
  Yearcopy() {
    std::filesystem::create_directories(root_ / "d");
    desktop.drives().map('d', root_ / "d", "DATA");
    std::filesystem::create_directories(host(kProgram));
    desktop.setProgramFolder(kProgram);
  }

  // Builds the window (its lists read the start-up folder now) and runs start-up.
  yearcopy::Form1& start() {
    app = std::make_unique<yearcopy::Form1>(desktop, noting);
    desktop.start(app->window());
    return *app;
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (int i = 0; i < app->File1.listCount(); ++i) names.push_back(app->File1.entry(i));
    return names;
  }

  std::vector<std::pair<std::string, std::string>> boxes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& b : desktop.messageBoxes()) out.emplace_back(b.prompt, b.title);
    return out;
  }

  NotingFiles noting{files};
  std::unique_ptr<yearcopy::Form1> app;
};
