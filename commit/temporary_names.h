// The names that a run writes beside the user's files. Every temporary has one pattern: the name
// it stands for, ".lwtmp-", the writing process's number, "-" and a run number
// ("ch01.xhtml.lwtmp-4242-17"); a file moved aside during a commit adds "-old". A place's
// journal and lock add ".lwjournal" and ".lwlock" to the place's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lintwick::commit {

// "PID-N": the part of the temporaries' names that tells one run's from another's.
std::string NewRunToken();

std::string TemporaryName(std::string_view path, std::string_view token);
std::string AsideName(std::string_view path, std::string_view token);
std::string JournalName(std::string_view place);
std::string LockName(std::string_view place);

// The writing process's number when `file_name` (a name without folders) has the pattern of a
// temporary; nullopt otherwise.
std::optional<std::uint64_t> TemporaryWriter(std::string_view file_name);

// A place's path as its lock and journal are named after it: without a trailing separator.
std::string PlaceName(std::string_view place);

}  // namespace lintwick::commit
