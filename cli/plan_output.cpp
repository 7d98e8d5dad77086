/*
 * Turns a finished conversion plan into text without changing it, either as one JSON object or as
 * lines for a person. Both forms read the same plan, whose source part holds the folder flag and
 * the file counts.
 */
#include "cli/plan_output.h"

#include "cli/messages.h"

namespace lintwick::cli {

std::string PlanJson(const project::ConversionPlan& plan) {
  const epub::SourceFolderPlan& source = plan.source;
  const auto flag = [](bool value) { return value ? "true" : "false"; };
  using messages::Concat;
  // Every value is a bool or a number, so nothing here needs quoting or escaping.
  return Concat({"{\"project_exists\": ", flag(plan.project_exists), ", \"source_exists\": ",
                 flag(source.folder_exists), ", \"new_files\": ", std::to_string(source.new_files),
                 ", \"replaced_files\": ", std::to_string(source.replaced_files),
                 ", \"files_left_alone\": ", std::to_string(source.files_left_alone), "}"});
}

void PrintPlan(const project::ConversionPlan& plan, std::ostream& out) {
  out << messages::WouldWriteProject(plan.project, plan.project_exists) << "\n"
      << messages::WouldWriteSourceFolder(plan.source_folder, plan.source.folder_exists,
                                          messages::FilesPlanned(plan.source))
      << "\n"
      << messages::kNothingWritten << "\n";
}

}  // namespace lintwick::cli
