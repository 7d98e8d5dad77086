// Error codes of the system that tests expect from the platform layer.
#pragma once

#include <cerrno>

namespace lintwick::test {

// A file that another opener holds: Windows' sharing violation, EBUSY elsewhere.
#ifdef _WIN32
inline constexpr int kSharingViolation = 32;  // ERROR_SHARING_VIOLATION
#else
inline constexpr int kSharingViolation = EBUSY;
#endif

}  // namespace lintwick::test
