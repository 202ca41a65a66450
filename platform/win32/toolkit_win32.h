#pragma once
// The window toolkit on the Windows API: real windows and standard controls.
#include <memory>
#include <string>

#include "ui/toolkit.h"
#include "win32/volumes_win32.h"

namespace win32 {

class ComApartment;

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
  // The user-interface thread's single-threaded apartment, joined when a picture file is first
  // loaded and left on the way out.
  std::unique_ptr<ComApartment> com_;
  ui::Picture icon_;
  ui::Picture photo_;
};

}  // namespace win32
