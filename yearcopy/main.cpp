// yearcopy.exe: the client-file carry-over on the real Windows.
#include <windows.h>

#include "win32/file_services_win32.h"
#include "win32/toolkit_win32.h"
#include "yearcopy/form1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Every message box of this program gives its own title; this one is for completeness.
  win32::Win32Toolkit toolkit(yearcopy::Caption);
  win32::Win32FileServices files;
  yearcopy::Form1 form(toolkit, files);
  return toolkit.run(form.window());
}
