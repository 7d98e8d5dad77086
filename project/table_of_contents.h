// toc.xml of a new project: one entry per itemref of the book's spine, in spine order, each
// naming its manifest file as page and as title.
#pragma once

#include <string>

#include "epub/book.h"

namespace lintwick::project {

// The toc.xml bytes for the opened book. Throws std::runtime_error with the message to show.
std::string WriteTableOfContents(const epub::Book& book);

}  // namespace lintwick::project
