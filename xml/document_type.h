// Finding the end of a document type declaration. Both readers skip it as a whole: the entities
// it declares are never expanded.
#pragma once

#include <cstddef>
#include <string_view>

namespace lintwick::xml {

// The position just past the ">" that ends the declaration whose name ends at text[from]
// ("<!DOCTYPE" already read), passing over quoted strings and an internal subset in brackets
// with its comments and processing instructions; npos when the text ends first.
std::size_t DocumentTypeEnd(std::string_view text, std::size_t from);

}  // namespace lintwick::xml
