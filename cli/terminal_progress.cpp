/*
 * Redraws one line by returning the carriage, and ends it with a newline on destruction only if a
 * bar was drawn.
 */
#include "cli/terminal_progress.h"

#include <string>

namespace lintwick::cli {

namespace {
constexpr int kBarWidth = 40;
}

TerminalProgress::~TerminalProgress() {
  if (shown_percent_ >= 0) out_ << '\n' << std::flush;
}

void TerminalProgress::SetMaximum(int maximum) {
  maximum_ = maximum;
}

void TerminalProgress::SetPosition(int position) {
  // Multiplying as long long avoids int overflow; 1 of 3 gives 33, hence 13 marks of 40.
  const int percent = maximum_ <= 0 ? 100 : static_cast<int>(100LL * position / maximum_);
  if (percent == shown_percent_) return;
  shown_percent_ = percent;
  const int filled = percent * kBarWidth / 100;
  out_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] "
       << percent << "%" << std::flush;
}

}  // namespace lintwick::cli
