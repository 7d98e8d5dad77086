// The command line's own messages, shown as they are; the conversion's come from its subsystems.
#pragma once

#include <string>
#include <string_view>

#include "platform/concat.h"

namespace lintwick::cli::messages {

using platform::Concat;

// The second line of the builder's boxes: the template they are about.
inline std::string InTemplate(std::string_view template_path) {
  return Concat({"in the template \"", template_path, "\""});
}
inline constexpr const char* kInBuiltinTemplate = "in the built-in template";

}  // namespace lintwick::cli::messages
