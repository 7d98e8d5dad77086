// The temporaries that interrupted runs leave: found by the one pattern of their names and
// removed. A temporary of a process that is still running is left to it.
#pragma once

#include <cstddef>
#include <string>

namespace lintwick::commit {

// Removes the temporaries named after `place` beside it (its own staged copy, a project's
// temporaries) and, when `place` is a folder, every temporary anywhere below it. Returns how
// many it removed.
std::size_t RemoveDebris(const std::string& place);
// How many RemoveDebris would remove now; removes nothing.
std::size_t CountDebris(const std::string& place);

}  // namespace lintwick::commit
