// Fresh GUIDs from the system, in the registry form StringFromGUID2 writes.
#include <windows.h>

#include <objbase.h>

#include "platform/platform.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

namespace {

class SystemGuids final : public GuidSource {
 public:
  std::string NewGuid() override {
    // COM's DLL is loaded by the first conversion, not at the program's start.
    static const auto create =
        SystemFunction<decltype(::CoCreateGuid)>(L"ole32.dll", "CoCreateGuid");
    static const auto format =
        SystemFunction<decltype(::StringFromGUID2)>(L"ole32.dll", "StringFromGUID2");
    if (create == nullptr || format == nullptr) {
      throw OsError(ERROR_MOD_NOT_FOUND);
    }
    GUID guid{};
    const HRESULT created = create(&guid);
    if (FAILED(created)) throw OsError(static_cast<int>(created));
    wchar_t text[39];
    const int length = format(guid, text, 39);
    return Utf8(std::wstring_view(text, length > 0 ? static_cast<std::size_t>(length - 1) : 0));
  }
};

}  // namespace

GuidSource& SystemGuidSource() {
  static SystemGuids source;
  return source;
}

}  // namespace lintwick::platform
