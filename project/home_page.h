// The home page of a new project: the manifest item of the book's first linear spine item.
#pragma once

#include <string>

#include "epub/book.h"

namespace lintwick::project {

// The home page's name below the content root, as the manifest writes it ("/"-separated
// hrefs). Throws std::runtime_error with the message to show.
std::string FindHomePage(const epub::Book& book);

}  // namespace lintwick::project
