// Files that other programs have open for a moment. Virus scanners and the search indexer open a
// file as soon as it is written; a rename or delete in that moment fails. Such a failure is tried
// again for about a second, in short pauses, before it is reported. Only sharing violations are:
// ERROR_ACCESS_DENIED also stands for a read-only file, missing rights and a file whose deletion
// is pending, none of which a second changes; ERROR_LOCK_VIOLATION is a byte-range lock, which a
// program takes on purpose for as long as it works with the file (and which a rename or delete
// does not meet).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace lintwick::platform {

// A call's error for RetryWhileHeld: ERROR_SUCCESS when it succeeded, else GetLastError's.
inline DWORD ErrorOf(BOOL succeeded) {
  return succeeded ? static_cast<DWORD>(ERROR_SUCCESS) : ::GetLastError();
}

// Runs `attempt`, which returns its error (ERROR_SUCCESS when it succeeded), again while it fails
// with ERROR_SHARING_VIOLATION, until about a second has passed; the last attempt's error.
DWORD RetryWhileHeld(const std::function<DWORD()>& attempt);

// Whether another opener has the file at `path` (a path for the file functions) open without
// sharing its deletion: it can then be neither deleted, renamed nor replaced.
bool HeldAgainstDeletion(const std::wstring& path);

// Whether another opener has the file open at all. A rename over a file that is open fails with
// ERROR_ACCESS_DENIED, whatever the opener shares, and this tells that failure from the others.
bool OpenElsewhere(const std::wstring& path);

}  // namespace lintwick::platform
