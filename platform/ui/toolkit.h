#pragma once
// What a backend offers the programs beyond the window model: message boxes, the end of the
// program, the program's folder, pictures, the drives and folders the lists read, and the loop
// that runs a form.
#include <memory>
#include <string>

#include "ui/picture.h"
#include "ui/volumes.h"

namespace ui {

class Form;
class FormPeer;

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  virtual std::unique_ptr<FormPeer> createPeer(Form& form) = 0;

  // Modal, OK only, no icon; CR starts a new line. An empty title shows the program title.
  virtual void messageBox(const std::string& prompt, const std::string& title = {}) = 0;
  // Stops at once: no handler runs after it.
  [[noreturn]] virtual void end() = 0;
  // The running program's folder; backslash only at a drive's root.
  virtual std::string programFolder() = 0;
  // A relative name is looked up in the current folder. Missing file (53), no picture (481).
  virtual Picture loadPicture(const std::string& file) = 0;
  virtual Picture asset(Asset which) = 0;
  virtual Volumes& volumes() = 0;

  // Runs the load handler to its end, shows the window, then runs user events one at a time
  // until the program ends. Returns the exit code.
  virtual int run(Form& form) = 0;
};

}  // namespace ui
