// Fresh GUIDs from the system, in the registry form StringFromGUID2 writes.
#include <windows.h>

#include <objbase.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

namespace {

class SystemGuids final : public GuidSource {
 public:
  std::string NewGuid() override {
    GUID guid{};
    const HRESULT created = ::CoCreateGuid(&guid);
    if (FAILED(created)) throw OsError(static_cast<int>(created), SystemErrorText(created));
    wchar_t text[39];
    const int length = ::StringFromGUID2(guid, text, 39);
    return Utf8(std::wstring_view(text, length > 0 ? static_cast<std::size_t>(length - 1) : 0));
  }
};

}  // namespace

GuidSource& SystemGuidSource() {
  static SystemGuids source;
  return source;
}

}  // namespace lintwick::platform
