// The overall bar of a batch conversion on a terminal: books done of all, and the names of the
// books being converted. Lines printed between its drawings take its place first.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lintwick::cli {

class BatchProgress {
 public:
  BatchProgress(std::ostream& terminal, std::size_t total) : terminal_(terminal), total_(total) {}
  ~BatchProgress();
  BatchProgress(const BatchProgress&) = delete;
  BatchProgress& operator=(const BatchProgress&) = delete;

  void Show(std::size_t done, const std::vector<std::string>& current);
  // Takes the bar off its line, so that what is printed next starts on a clean one.
  void Clear();

 private:
  std::ostream& terminal_;
  std::size_t total_;
  std::size_t shown_width_ = 0;
};

}  // namespace lintwick::cli
