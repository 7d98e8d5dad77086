#include "cli/batch_progress.h"

namespace lintwick::cli {

namespace {

constexpr std::size_t kBarWidth = 30;
// Kept within a terminal of 80 columns, so that the bar never wraps onto a second line.
constexpr std::size_t kLineWidth = 79;

// The characters (code points) of UTF-8 text.
std::size_t Columns(const std::string& text) {
  std::size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

// The text cut to `columns` characters, never inside one.
std::string CutTo(const std::string& text, std::size_t columns) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == columns) {
      return text.substr(0, i);
    }
  }
  return text;
}

}  // namespace

BatchProgress::~BatchProgress() {
  Clear();
}

void BatchProgress::Show(std::size_t done, const std::vector<std::string>& current) {
  const std::size_t filled = total_ == 0 ? kBarWidth : done * kBarWidth / total_;
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
                     std::to_string(done) + "/" + std::to_string(total_);
  for (std::size_t i = 0; i < current.size(); ++i) line += (i == 0 ? " " : ", ") + current[i];
  line = CutTo(line, kLineWidth);
  const std::size_t width = Columns(line);
  // Blanks over what a longer drawing left behind.
  terminal_ << '\r' << line << std::string(shown_width_ > width ? shown_width_ - width : 0, ' ')
            << std::flush;
  shown_width_ = width;
}

void BatchProgress::Clear() {
  if (shown_width_ == 0) return;
  terminal_ << '\r' << std::string(shown_width_, ' ') << '\r' << std::flush;
  shown_width_ = 0;
}

}  // namespace lintwick::cli
