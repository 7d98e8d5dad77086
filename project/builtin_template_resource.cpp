// On Windows the template archive is the program's RCDATA resource "TPL", linked into every
// program that uses it.
#include "platform/platform.h"
#include "project/builtin_template.h"

namespace lintwick::project {

std::string_view BuiltinTemplate() {
  return platform::ProgramResource("TPL");
}

}  // namespace lintwick::project
