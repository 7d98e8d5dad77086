// A journal's changes carried out, finished, or taken back. Taking back and finishing read what
// is on the disk, so they serve a commit that failed in this run as well as one that a stopped
// run left behind, and can themselves be stopped and run again.
#pragma once

#include "commit/journal.h"

namespace lintwick::commit {

// Gives `change` its name: a replaced file is first kept aside. Throws platform::OsError.
void ApplyChange(const Change& change, const std::string& token);

// Whether every change has been given its name (nothing staged is left).
bool AllApplied(const Journal& journal);

// Removes the files kept aside, then the journal: the commit's end.
void FinishCommit(const Journal& journal);

// Puts back every name as it was before the commit, the last change first: new files and
// folders removed, replaced files back from aside, what was staged removed. True when it all
// came back; the journal is then removed, else it stays for the next run to try again.
bool TakeBackCommit(const Journal& journal);

// Removes a staged file, or a staged folder with everything in it.
void RemoveStaged(const std::string& path);

}  // namespace lintwick::commit
