// The built-in project template: Weftpress's default project, packed into the program.
#pragma once

#include <string_view>

namespace lintwick::project {

// The template archive's bytes.
std::string_view BuiltinTemplate();

}  // namespace lintwick::project
