// Resources linked into the running program.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

std::string_view ProgramResource(std::string_view name) {
  const std::wstring wide_name = Wide(name);
  HRSRC found = ::FindResourceW(nullptr, wide_name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (found == nullptr) return {};
  HGLOBAL loaded = ::LoadResource(nullptr, found);
  if (loaded == nullptr) return {};
  // A loaded resource is part of the program's image: it needs no unlocking or freeing.
  const void* bytes = ::LockResource(loaded);
  return {static_cast<const char*>(bytes), ::SizeofResource(nullptr, found)};
}

}  // namespace lintwick::platform
