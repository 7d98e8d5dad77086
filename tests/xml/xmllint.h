// xmllint as an independent judge of what the writers produce.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/shell.h"
#include "tests/support/temp_folder.h"

namespace lintwick::test {

inline bool XmllintAvailable() {
  return HaveTool("xmllint");
}

// Whether xmllint reads `bytes` as well-formed XML.
inline bool XmllintAccepts(const std::string& bytes) {
  TempFolder folder;
  const std::string path = folder.Path("document.xml");
  WriteFile(path, bytes);
  return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

}  // namespace lintwick::test
