// What a dry run tells of a conversion it planned: lines of words, or a JSON object.
#pragma once

#include <ostream>
#include <string>

#include "project/convert_book.h"

namespace lintwick::cli {

// {"project_exists": bool, "source_exists": bool, "new_files": n, "replaced_files": n,
// "files_left_alone": n}
std::string PlanJson(const project::ConversionPlan& plan);

// What would become of the project and of the source folder, a line each, then that nothing
// was written.
void PrintPlan(const project::ConversionPlan& plan, std::ostream& out);

}  // namespace lintwick::cli
