// wordpick.exe: the word-processor selector on the real Windows.
#include <windows.h>

#include "win32/file_services_win32.h"
#include "win32/selector_api_win32.h"
#include "win32/toolkit_win32.h"
#include "wordpick/build_settings.h"
#include "wordpick/form1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The toolkit and both services are declared before the form, so they are destroyed after it;
  // the form keeps references to all three.
  win32::Win32Toolkit toolkit(wordpick::kProgramTitle);
  win32::Win32FileServices files;
  win32::Win32SelectorApi api;
  wordpick::Form1 form(toolkit, files, api);
  return toolkit.run(form.window());
}
