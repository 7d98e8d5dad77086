/*
 * Foretells what taking hold of the places would meet, by reading only. SurveyPlaces first throws
 * if another run holds one of them, then reads each place's journal and lets DecisionFor choose
 * the wording. Leftover temporaries are counted only while there is no notice yet.
 */
#include "commit/place_survey.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "commit/changes.h"
#include "commit/debris.h"
#include "commit/journal.h"
#include "commit/messages.h"
#include "commit/temporary_names.h"
#include "platform/platform.h"

namespace lintwick::commit {

namespace {

// The answer holds for this moment only, as no lock is taken.
void CheckFree(const std::string& place) {
  if (platform::PlaceLock::IsHeld(LockName(place))) {
    throw std::runtime_error(messages::PlaceBusy(place));
  }
}

}  // namespace

std::string SurveyPlaces(const std::string& source_folder, const std::string& project) {
  std::vector<std::string> places{PlaceName(source_folder)};
  if (!project.empty()) places.push_back(PlaceName(project));
  for (const std::string& place : places) CheckFree(place);
  std::string notice;
  for (const std::string& place : places) {
    // A journal cut short while it was written is removed without a word.
    const std::optional<Journal> journal = ReadJournal(JournalName(place));
    if (journal) {
      // A recovery would lock these places as well, so a busy one stops the survey too.
      for (const std::string& other : journal->places) {
        if (std::find(places.begin(), places.end(), other) == places.end()) CheckFree(other);
      }
      // Overwrites an earlier notice: debris at the source folder gives way to a journal at the
      // project.
      notice = DecisionFor(*journal) == Decision::kFinish
                   ? messages::InterruptedWouldBeCompleted(journal->subject)
                   : messages::InterruptedWouldBeTakenBack(journal->subject);
    }
    if (notice.empty() && CountDebris(place) > 0) notice = messages::DebrisWouldBeRemoved(place);
  }
  return notice;
}

}  // namespace lintwick::commit
