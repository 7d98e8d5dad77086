#pragma once

#include <ostream>

#include "epub/extraction/progress.h"

namespace lintwick::cli {

// A progress bar redrawn in place on a terminal, only when its percentage changes.
class TerminalProgress : public epub::ProgressIndicator {
 public:
  explicit TerminalProgress(std::ostream& out) : out_(out) {}
  ~TerminalProgress() override;

  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;

 private:
  std::ostream& out_;
  int maximum_ = 0;
  int shown_percent_ = -1;
};

}  // namespace lintwick::cli
