#pragma once
// The client-file carry-over's window: its definition and its handlers.
#include "files/file_services.h"
#include "ui/form.h"
#include "ui/toolkit.h"

namespace yearcopy {

class Form1 {
 public:
  Form1(ui::Toolkit& toolkit, files::FileServices& files);
  ui::Form& window() { return form_; }

 private:
  ui::Toolkit& tk_;
  files::FileServices& files_;
  ui::Form form_;
};

}  // namespace yearcopy
