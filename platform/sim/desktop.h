#pragma once
// The simulated Windows desktop the unit tests run the programs on: nothing is drawn; message
// boxes are recorded and answered by the test; the end of the program is observable; keyboard
// and mouse are events the test sends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/drives.h"
#include "sim/volumes_sim.h"
#include "ui/form.h"
#include "ui/toolkit.h"

namespace sim {

struct MessageBoxRecord {
  std::string prompt;
  std::string title;  // as shown: the program title when the handler gave none
};

// Thrown by end(); the desktop's entry points catch it. Not a platform::Failure, so handlers'
// failure paths never see it.
struct ProgramEnded {};

class Desktop : public ui::Toolkit {
 public:
  explicit Desktop(std::string programTitle);
  ~Desktop() override;

  Drives& drives() { return drives_; }
  void setProgramFolder(std::string windowsPath) { programFolder_ = std::move(windowsPath); }

  // Called while each box is open, before the handler goes on (the test "reads" the box there).
  std::function<void(const MessageBoxRecord&)> onMessageBox;
  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  void clearMessageBoxes() { boxes_.clear(); }

  bool ended() const { return ended_; }
  // Codes of failures that no handler caught (the toolkit's boundary swallowed them).
  const std::vector<int>& unhandledFailures() const { return unhandled_; }
  bool shown() const { return shown_; }
  // Every pointer the window was given, in order.
  const std::vector<ui::Pointer>& pointerChanges() const { return pointers_; }
  void notePointer(ui::Pointer p) { pointers_.push_back(p); }

  // The user's side. Each does nothing once the program has ended.
  void start(ui::Form& form);  // load handler, then the window is shown; focus on the lowest tab index
  void click(ui::Button& button);
  void pressTab();
  void pressSpace();
  void pressAlt(char letter);
  void typeChar(std::int16_t code);
  void pick(ui::DriveList& list, int index);
  void open(ui::DirList& list, int row);
  ui::Control* focus() const { return focus_; }

  // ui::Toolkit
  std::unique_ptr<ui::FormPeer> createPeer(ui::Form& form) override;
  void messageBox(const std::string& prompt, const std::string& title = {}) override;
  [[noreturn]] void end() override;
  std::string programFolder() override { return programFolder_; }
  ui::Picture loadPicture(const std::string& file) override;
  ui::Picture asset(ui::Asset which) override;
  ui::Volumes& volumes() override { return volumes_; }
  int run(ui::Form& form) override;

 private:
  template <class F>
  void userEvent(F&& f);

  std::string title_;
  Drives drives_;
  HostVolumes volumes_{drives_};
  std::string programFolder_ = "c:\\Program Files\\Kestrelmark";
  std::vector<MessageBoxRecord> boxes_;
  std::vector<ui::Pointer> pointers_;
  std::vector<int> unhandled_;
  ui::Form* form_ = nullptr;
  ui::Control* focus_ = nullptr;
  bool ended_ = false;
  bool shown_ = false;
};

}  // namespace sim
