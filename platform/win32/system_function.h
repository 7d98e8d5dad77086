// A function of a system DLL, loaded from the system folder when first asked for. Programs that
// import a DLL load it, and what it loads in turn, before their first line runs; the window uses
// the common dialogs, COM, the desktop window manager and visual styles rarely or late, and under
// Wine loading them up front doubled the time to the first window. Loading from the system folder
// only keeps a planted DLL of the same name beside the program out.
#pragma once

#include <windows.h>

namespace lintwick::platform {

// The address of `name` in the system DLL `library`, or null when either is missing. The DLL
// stays loaded for the program's life.
FARPROC SystemFunctionAddress(const wchar_t* library, const char* name);

template <typename Function>
Function* SystemFunction(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(SystemFunctionAddress(library, name)));
}

}  // namespace lintwick::platform
