// The book's own titles of its files, as a reader's table of contents shows them: the labels of
// the EPUB 3 navigation document's "toc" nav, or, for a book without one, of the EPUB 2 NCX.
#pragma once

#include <string>
#include <unordered_map>

#include "epub/book.h"

namespace lintwick::epub {

// By entry name, the first label whose link leads to that entry (its fragment dropped): the
// link's text as a reader shows it, nested markup dropped and white space collapsed. Empty when
// the book has neither document or it cannot be read: the labels are a help, never a failure.
std::unordered_map<std::string, std::string> NavigationLabels(const Book& book);

}  // namespace lintwick::epub
