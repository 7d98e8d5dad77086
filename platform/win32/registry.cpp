// Reading Weftpress's registration. Weftpress is a 32-bit program, so its keys are read in the
// registry's 32-bit view, where a 64-bit Windows keeps them.
#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

namespace {

HKEY RootKey(unsigned root) {
  switch (root) {
    case 0:
      return HKEY_CLASSES_ROOT;
    case 1:
      return HKEY_CURRENT_CONFIG;
    case 3:
      return HKEY_LOCAL_MACHINE;
    case 4:
      return HKEY_USERS;
    default:
      return HKEY_CURRENT_USER;
  }
}

class OpenKey {
 public:
  explicit OpenKey(HKEY key) : key_(key) {}
  ~OpenKey() { ::RegCloseKey(key_); }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_;
};

}  // namespace

std::string ReadRegistryString(unsigned root, std::string_view key_path,
                               std::string_view value_name, std::string_view default_value) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(RootKey(root), Wide(key_path).c_str(), 0, KEY_READ | KEY_WOW64_32KEY,
                      &opened) != ERROR_SUCCESS) {
    return std::string(default_value);
  }
  const OpenKey key(opened);
  const std::wstring name = Wide(value_name);
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::string(default_value);
  }
  // RegQueryValueExW gives the value as stored, without expanding an expandable string.
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS) {
    return std::string(default_value);
  }
  // A stored string need not end with its terminator, and may carry more than one.
  std::wstring_view text(buffer.data(), size / sizeof(wchar_t));
  text = text.substr(0, text.find(L'\0'));
  return Utf8(text);
}

}  // namespace lintwick::platform
