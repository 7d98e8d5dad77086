// Where each book of a batch conversion goes, worked out and checked before anything is
// written: two books must never share a project or a source folder.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace lintwick::cli {

struct PlannedBook {
  std::string book;  // a full path
  std::string project;
  std::string program;
  std::string source;
};

// Two books of one batch whose project or source folder would be one place.
class PlacesClash : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The places of each book (full paths): the proposed ones, or with `into` (a full path, or "")
// the same names in that folder. Throws PlacesClash naming the first two books that would share
// a place, letter case ignored where the system ignores it.
std::vector<PlannedBook> PlanBooks(const std::vector<std::string>& books, const std::string& into);

}  // namespace lintwick::cli
