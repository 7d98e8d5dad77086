/*
 * Reduces target paths to comparison keys and keeps only hashes: one list for the files, one for
 * the folders on the way to them. Add fills both lists; AreIndependent then sorts them and looks
 * for a file hash that occurs twice or also occurs among the folders. A clash found by Add settles
 * the answer for good, since nothing resets the flag, and later paths are no longer collected.
 */
#include "epub/extraction/independent_targets.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/text_helpers.h"
#include "platform/unicode.h"

namespace lintwick::epub {

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// The path as a file system that ignores letter case and trailing dots and spaces sees it.
std::string ComparisonKey(std::string_view relative) {
  const std::string folded = platform::IsAscii(relative) ? platform::AsciiLowerCase(relative)
                                                         : platform::LowerCase(relative);
  std::string key;
  key.reserve(folded.size());
  std::size_t name_start = 0;
  // Runs one step past the last character so that the final name is trimmed too: "Text\Ch1.XHTML.
  // " becomes "text/ch1.xhtml".
  for (std::size_t i = 0; i <= folded.size(); ++i) {
    if (i < folded.size() && !IsSeparator(folded[i])) continue;
    std::size_t name_end = i;
    while (name_end > name_start && (folded[name_end - 1] == '.' || folded[name_end - 1] == ' ')) {
      --name_end;
    }
    key.append(folded, name_start, name_end - name_start);
    if (i < folded.size()) key += '/';
    name_start = i + 1;
  }
  return key;
}

std::uint64_t Hash(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

}  // namespace

void IndependentTargets::Add(std::string_view target, std::string_view root) {
  if (!target.starts_with(root)) clash_ = true;
  const std::string_view relative = target.substr(std::min(root.size(), target.size()));
  if (relative.find_first_of("~:") != std::string_view::npos) clash_ = true;
  if (clash_) return;
  const std::string key = ComparisonKey(relative);
  files_.push_back(Hash(key));
  // For the key "a/b/c" this adds "a" and "a/b"; the whole key has gone to the files.
  for (std::size_t at = key.find('/'); at != std::string::npos; at = key.find('/', at + 1)) {
    folders_.push_back(Hash(std::string_view(key).substr(0, at)));
  }
}

bool IndependentTargets::AreIndependent() {
  if (clash_) return false;
  std::sort(files_.begin(), files_.end());
  if (std::adjacent_find(files_.begin(), files_.end()) != files_.end()) return false;
  std::sort(folders_.begin(), folders_.end());
  // Files may share a folder, so repeats here are no clash, unlike those among the files.
  folders_.erase(std::unique(folders_.begin(), folders_.end()), folders_.end());
  return std::none_of(files_.begin(), files_.end(), [&](std::uint64_t file) {
    return std::binary_search(folders_.begin(), folders_.end(), file);
  });
}

}  // namespace lintwick::epub
