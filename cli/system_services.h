// What a conversion run from the command line takes from the system: the clock, fresh GUIDs,
// the built-in template, Weftpress's preferences and its view of the paths.
#pragma once

#include "platform/platform.h"
#include "project/build_project.h"
#include "project/builtin_template.h"

namespace lintwick::cli {

inline project::BuilderServices SystemBuilderServices() {
  return {platform::SystemClock(), platform::SystemGuidSource(), project::BuiltinTemplate(),
          platform::AppDataFolder(), platform::WeftpressPath};
}

}  // namespace lintwick::cli
