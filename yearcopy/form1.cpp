// Placeholder: the copy window is being written.
#include "yearcopy/form1.h"

namespace yearcopy {
Form1::Form1(ui::Toolkit& toolkit, files::FileServices& files)
    : tk_(toolkit), files_(files), form_(toolkit, ui::FormArgs{"Copy Client Files - 2021 Kestrelmark", {1080, 1320, 6660, 6210}}) {}
}  // namespace yearcopy
