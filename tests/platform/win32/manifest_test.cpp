// The manifests that the two programs carry, read as the system reads them: the resource
// RT_MANIFEST (24) 1 of the program file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/wide.h"

namespace lintwick::platform {
namespace {

// The program's manifest; "" when it has none.
std::string ManifestOf(const std::string& program) {
  const HMODULE module = ::LoadLibraryExW(
      Wide(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return "";
  std::string text;
  if (const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const HGLOBAL loaded = ::LoadResource(module, found);
    text.assign(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, found));
  }
  ::FreeLibrary(module);
  return text;
}

TEST(Win32Manifests, BothProgramsAreLongPathAwareAndRunAsTheirUser) {
  for (const char* program : {LINTWICK_WINDOW, LINTWICK_CLI}) {
    const std::string manifest = ManifestOf(program);
    EXPECT_NE(manifest.find("<longPathAware "
                            "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                            "true</longPathAware>"),
              std::string::npos)
        << program << ":\n"
        << manifest;
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos)
        << program;
  }
}

}  // namespace
}  // namespace lintwick::platform
