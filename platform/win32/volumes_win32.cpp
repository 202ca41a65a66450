// Placeholder: the Windows volumes are being written.
#include "win32/volumes_win32.h"

namespace win32 {
std::vector<ui::Drive> Win32Volumes::drives() { return {ui::Drive{'c', {}}}; }
std::string Win32Volumes::currentFolder() { return "c:\\"; }
std::string Win32Volumes::resolveFolder(const std::string&, const std::string& text) { return text; }
std::vector<std::string> Win32Volumes::subfolders(const std::string&) { return {}; }
std::vector<std::string> Win32Volumes::files(const std::string&, const std::string&) { return {}; }
}  // namespace win32
