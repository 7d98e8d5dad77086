// A journal's changes carried out, finished, or taken back. Taking back and finishing read what
// is on the disk, so they serve a commit that failed in this run as well as one that a stopped
// run left behind, and can themselves be stopped and run again: each step of theirs is done
// again, or found done, by the next try.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "commit/journal.h"
#include "platform/platform.h"

namespace lintwick::commit {

// Keeps a file that `change` replaces under its aside name as well; nothing for other changes.
// Throws platform::OsError.
void KeepAside(const Change& change, const std::string& token);
// Gives `change` its name: what was staged for it takes the target's name. Throws
// platform::OsError.
void GiveName(const Change& change, const std::string& token);

// The folder that holds `path`; "." when it names none.
std::string FolderOf(const std::string& path);
// The folders whose names the changes touch ("." for a target without a folder); only those of
// replaced files when `replaced_only`.
std::set<std::string> FoldersOfChanges(const Journal& journal, bool replaced_only = false);
// Makes every name that the changes touch durable. Throws platform::OsError.
void FlushChangedFolders(const Journal& journal);

// Whether every change has been given its name (nothing staged is left). Read only when no
// decision has been recorded: a take-back removes staged files too.
bool AllApplied(const Journal& journal);
// What a recovery does with the interrupted commit: as an earlier try decided, else finished
// when every name was given, taken back otherwise.
Decision DecisionFor(const Journal& journal);

// The commit's end, once every name is given and durable: the journal removed, then the files
// kept aside. A stop between the two leaves asides without a journal, which the next run removes
// as the temporaries they are: nothing refers to them any more, and the files they stood for
// are durably replaced.
void FinishCommit(const Journal& journal);

// Puts back every name as it was before the commit, the last change first: new files and
// folders removed, replaced files back from aside, what was staged removed. When it all came
// back, the folders are made durable and the journal removed; else the journal stays for the
// next run to go on, and the first error met is returned.
std::optional<platform::OsError> TakeBackCommit(const Journal& journal);

// Removes a staged file, or a staged folder with everything in it.
void RemoveStaged(const std::string& path);

}  // namespace lintwick::commit
