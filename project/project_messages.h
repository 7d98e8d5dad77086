// Every message of writing a project, in one place.
#pragma once

namespace lintwick::project::messages {

inline constexpr const char* kSpineMissing =
    "Spine element is missing in EPUB definition. Cannot continue.";
inline constexpr const char* kSpineEmpty =
    "Empty spine element in EPUB definition. Cannot continue.";
inline constexpr const char* kManifestMissing =
    "Manifest element is missing in EPUB definition. Cannot continue.";
inline constexpr const char* kHomepageNotFound = "Cannot find the homepage of the EPUB file.";

}  // namespace lintwick::project::messages
