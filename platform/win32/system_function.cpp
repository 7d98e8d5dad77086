/*
 * Finds a system DLL's function at run time, loading the DLL on demand.
 */
#include "platform/win32/system_function.h"

namespace lintwick::platform {

FARPROC SystemFunctionAddress(const wchar_t* library, const char* name) {
  HMODULE module = GetModuleHandleW(library);
  // GetModuleHandleW adds no reference to the module.
  if (module == nullptr) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module == nullptr ? nullptr : GetProcAddress(module, name);
}

}  // namespace lintwick::platform
