// A hook DLL for e2e tests: installed as a global WH_CBT hook, it refuses the creation of every
// window whose class the process's variable KM_E2E_REFUSE_CLASS names. Only the program that a
// test starts with that variable set is affected; the creation fails as it would on a system
// out of resources.
#include <windows.h>

extern "C" __declspec(dllexport) LRESULT CALLBACK refuseWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    char refused[256];
    char cls[256];
    const DWORD n = GetEnvironmentVariableA("KM_E2E_REFUSE_CLASS", refused, sizeof refused);
    if (n > 0 && n < sizeof refused && GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof cls) > 0 &&
        lstrcmpiA(cls, refused) == 0)
      return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
