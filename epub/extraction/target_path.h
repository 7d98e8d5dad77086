// Where a manifest item's file goes below the source folder.
#pragma once

#include <string>

#include "epub/book.h"

namespace lintwick::epub {

// The item's path below `folder` (which ends with a separator), normalised so that no folder is
// made for a ".." that the path climbs back out of; "" for an item passed over: a name that
// climbs out of the folder, or that the file system would cut short.
std::string TargetPath(const ManifestItem& item, const std::string& folder);

}  // namespace lintwick::epub
