// Placeholder: the Windows file services are being written.
#include "win32/file_services_win32.h"

#include "failure.h"

namespace win32 {
namespace {
[[noreturn]] void notYet() { throw platform::Failure(platform::kPathFileAccess, "not available"); }
}  // namespace
Win32FileServices::~Win32FileServices() = default;
void Win32FileServices::closeAll() {}
void Win32FileServices::openForOutput(const std::string&) { notYet(); }
void Win32FileServices::printLine(const std::string&) { notYet(); }
void Win32FileServices::openForInput(const std::string&) { notYet(); }
void Win32FileServices::makeDirectory(const std::string&) { notYet(); }
void Win32FileServices::copyFile(const std::string&, const std::string&) { notYet(); }
}  // namespace win32
