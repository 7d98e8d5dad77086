// The roaming application-data folder of the current user.
#include <windows.h>

#include <shlobj.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

std::string AppDataFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
    return "";
  }
  std::wstring_view text(folder);
  if (text.size() > 3 && text.back() == L'\\') text.remove_suffix(1);
  return Utf8(text);
}

}  // namespace lintwick::platform
