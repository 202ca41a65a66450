#pragma once
// The window toolkit on the Windows API: real windows and standard controls.
#include <string>

#include "ui/toolkit.h"
#include "win32/volumes_win32.h"

namespace win32 {

class Win32Toolkit : public ui::Toolkit {
 public:
  // `programTitle`: the title of message boxes that give none.
  explicit Win32Toolkit(std::string programTitle);
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

  std::unique_ptr<ui::FormPeer> createPeer(ui::Form& form) override;
  void messageBox(const std::string& prompt, const std::string& title = {}) override;
  [[noreturn]] void end() override;
  std::string programFolder() override;
  ui::Picture loadPicture(const std::string& file) override;
  ui::Picture asset(ui::Asset which) override;
  ui::Volumes& volumes() override { return volumes_; }
  int run(ui::Form& form) override;

 private:
  std::string title_;
  Win32Volumes volumes_;
  void* owner_ = nullptr;  // HWND of the shown window: message boxes are modal to it
  ui::Picture icon_;
  ui::Picture photo_;
};

}  // namespace win32
