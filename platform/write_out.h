// The wait for one file's write-out, which each system does its own way; WaitForWriteOut runs
// it for many files at once.
#ifndef LINTWICK_PLATFORM_WRITE_OUT_H
#define LINTWICK_PLATFORM_WRITE_OUT_H

#include <string>

namespace lintwick::platform {

// Waits until the data of `path`, a finished StagingFile, has been written out, as
// WaitForWriteOut describes. Throws OsError.
void WaitForWriteOutOf(const std::string& path);

}  // namespace lintwick::platform

#endif  // LINTWICK_PLATFORM_WRITE_OUT_H
