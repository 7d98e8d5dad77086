/*
 * Builds the names of temporaries, journals and locks, and reads the writer's process number back
 * out of a temporary's name. TemporaryWriter must accept exactly what TemporaryName and AsideName
 * make from a NewRunToken, so the marks and the token's form have to change together.
 */
#include "commit/temporary_names.h"

#include <atomic>
#include <chrono>

#include "platform/paths.h"
#include "platform/platform.h"

namespace lintwick::commit {

namespace {

constexpr std::string_view kTemporaryMark = ".lwtmp-";
constexpr std::string_view kAsideEnd = "-old";

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string NewRunToken() {
  // Unique within the process by the counter, and across the processes that may have had the
  // same number (after a restart) by the clock.
  static std::atomic<unsigned> counter{0};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  // The counter fills the last two digits: second 1700000000 with counter 7 gives 170000000007.
  return std::to_string(platform::CurrentProcessId()) + "-" +
         std::to_string(static_cast<std::uint64_t>(seconds) * 100 + counter.fetch_add(1) % 100);
}

std::string TemporaryName(std::string_view path, std::string_view token) {
  return std::string(path).append(kTemporaryMark).append(token);
}

std::string AsideName(std::string_view path, std::string_view token) {
  return TemporaryName(path, token).append(kAsideEnd);
}

std::string JournalName(std::string_view place) {
  // Trimmed first, so that "books/" and "books" share one journal, beside the folder and not
  // inside it.
  return PlaceName(place) + ".lwjournal";
}

std::string LockName(std::string_view place) {
  return PlaceName(place) + ".lwlock";
}

std::optional<std::uint64_t> TemporaryWriter(std::string_view file_name) {
  // The last mark counts, since the name stood for may contain the mark itself. At position 0
  // there would be no such name.
  const std::size_t mark = file_name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  std::string_view token = file_name.substr(mark + kTemporaryMark.size());
  // Removed before the digits are checked: "4242-17-old" becomes "4242-17" and yields 4242.
  if (token.ends_with(kAsideEnd)) token.remove_suffix(kAsideEnd.size());
  const std::size_t dash = token.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view process = token.substr(0, dash);
  // Nineteen digits always fit in 64 bits, so stoull cannot throw here.
  if (!AllDigits(process) || !AllDigits(token.substr(dash + 1)) || process.size() > 19) {
    return std::nullopt;
  }
  return std::stoull(std::string(process));
}

std::string PlaceName(std::string_view place) {
  return platform::WithoutTrailingSeparator(place);
}

}  // namespace lintwick::commit
