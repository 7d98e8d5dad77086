// What a run's hold on its places would meet there, found without taking a lock or changing
// anything: the answer of a run that only tells what it would do.
#pragma once

#include <string>

namespace lintwick::commit {

// `project` is "" for a run without a project. Throws std::runtime_error with the hold's own
// message when another run holds a place now. Returns what the hold would tell it did with what
// an interrupted run left there, in words of what it would do; "" when nothing was left.
std::string SurveyPlaces(const std::string& source_folder, const std::string& project);

}  // namespace lintwick::commit
