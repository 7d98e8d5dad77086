// The write-out of one open file without waiting for the device's cache.
#pragma once

#include <windows.h>

namespace lintwick::platform {

// Writes the file's data and metadata out to the device without asking it to flush its cache
// (NtFlushBuffersFileEx's no-sync flush); where the system lacks that call, does nothing, and the
// wait before the commit flushes the file whole. False, with the error left for GetLastError, when the write-out fails.
bool WriteOut(HANDLE file);

}  // namespace lintwick::platform
