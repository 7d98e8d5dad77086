/*
 * Turns what project::CheckProject finds into output and an exit status. Each project is checked
 * and printed before the next is read, either as one JSON object or as a line for each finding, so
 * a project without findings prints nothing in the plain form.
 */
#include "cli/check.h"

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/messages.h"
#include "project/project_check.h"

namespace lintwick::cli {

namespace {

std::string JsonLine(const std::string& project, const std::vector<project::Finding>& findings) {
  std::string line = "{\"project\":" + JsonString(project) +
                     ",\"ok\":" + (findings.empty() ? "true" : "false") + ",\"findings\":[";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (i > 0) line += ",";
    line += "{\"subject\":" + JsonString(findings[i].subject) +
            ",\"problem\":" + JsonString(findings[i].problem) + "}";
  }
  return line + "]}";
}

}  // namespace

int CheckProjects(const std::vector<std::string>& projects, bool json, std::ostream& out) {
  bool all_good = true;
  for (const std::string& project : projects) {
    const std::vector<project::Finding> findings = project::CheckProject(project);
    // Called before `all_good` is consulted, so a bad project doesn't keep later ones from being
    // checked; one finding anywhere makes the status kExitFailure.
    all_good = all_good && findings.empty();
    if (json) {
      out << JsonLine(project, findings) << "\n";
      continue;
    }
    for (const project::Finding& finding : findings) {
      out << messages::FindingLine(project, finding.subject, finding.problem) << "\n";
    }
  }
  return all_good ? kExitDone : kExitFailure;
}

}  // namespace lintwick::cli
