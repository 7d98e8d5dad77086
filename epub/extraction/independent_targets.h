// Whether files can be written in any order, or at once, with the result of writing them one
// after another.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lintwick::epub {

// Collects the paths of the files to write, below one folder, and tells whether they are
// independent: no two may name the same file, and none may be where another needs a folder.
// Names are compared as strictly as the strictest file system would: letter case aside,
// trailing dots and spaces of a name aside; a name with "~" (a Windows short name may stand
// for another) or ":" (a stream of another file) counts as a clash. Only hashes are kept, and
// two paths whose hashes meet count as a clash too: a false clash costs the parallel writing,
// never the result.
class IndependentTargets {
 public:
  // `target` lies below `root` (the folder with its trailing separator, collapsed as the target
  // is); a target that does not start with it counts as a clash.
  void Add(std::string_view target, std::string_view root);
  bool AreIndependent();

 private:
  bool clash_ = false;
  std::vector<std::uint64_t> files_;
  std::vector<std::uint64_t> folders_;
};

}  // namespace lintwick::epub
