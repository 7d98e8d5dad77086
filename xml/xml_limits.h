// How far the readers go into a document. The documents read here are small: the built-in
// template's fields.xml is 5.5 KB, 4 levels deep with 136 elements, its settings.xml 778 bytes.
// Every limit stands far above that and bounds what a hostile document can make the readers and
// writers hold.
#pragma once

#include <cstddef>

namespace lintwick::xml::limits {

// Levels of elements, the root element being level 1, in a field document and in the tree
// documents of a project. A field document is saved indented by depth; a tree document takes
// time and memory only in proportion to its elements, so the EPUB's documents, which the reader
// must take as they come, are read at any depth.
inline constexpr std::size_t kMaxDepth = 256;
inline constexpr std::size_t kAnyDepth = static_cast<std::size_t>(-1);
// The bytes of a field document. A field document is written with every non-ASCII character as a
// reference of up to 8 bytes, so its saved text can be several times the text read.
inline constexpr std::size_t kMaxFieldDocumentSize = 1024 * 1024;
// The elements of a field document. Each is saved on a line of its own indented by two blanks
// per level: with kMaxDepth, at most 33 MB of indentation.
inline constexpr std::size_t kMaxFieldItems = 65536;

}  // namespace lintwick::xml::limits
