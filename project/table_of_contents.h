// toc.xml of a new project: one entry per itemref of the book's spine, in spine order, each
// naming its manifest file as page and as title, or, on request, titled with the book's own
// label for that file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "epub/book.h"

namespace lintwick::project {

enum class TocTitles {
  kFileNames,   // every title is the page's file name
  kNavigation,  // the book's navigation label where it has one (epub::NavigationLabels)
};

// The toc.xml bytes for the opened book, handed to `out` in pieces of some tens of kilobytes, in
// order: a book of many chapters makes a large document, which need never be whole in memory.
// Throws std::runtime_error with the message to show, possibly after some pieces.
void WriteTableOfContents(const epub::Book& book, TocTitles titles,
                          const std::function<void(std::string_view)>& out);
// The same, whole.
std::string WriteTableOfContents(const epub::Book& book, TocTitles titles = TocTitles::kFileNames);

}  // namespace lintwick::project
