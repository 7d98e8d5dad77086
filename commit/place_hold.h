// A run's hold on the places it writes: the folders above its source folder made present, a lock
// on each place, and what an interrupted run left there put in order before anything is staged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lintwick::commit {

class PlaceHold {
 public:
  // `subject` names the run (the book's path); `project` is "" for a run without a project.
  // Throws std::runtime_error with the message to show: another run holds a place, or an
  // interrupted run's commit cannot be taken back now. The folders above the source folder that
  // it made stay only if the run puts something in them.
  PlaceHold(std::string subject, std::string source_folder, std::string project);
  ~PlaceHold();
  PlaceHold(const PlaceHold&) = delete;
  PlaceHold& operator=(const PlaceHold&) = delete;

  const std::string& subject() const { return subject_; }
  // The places, the source folder first (unless its parent cannot be made), each as its lock
  // and journal are named after it.
  const std::vector<std::string>& places() const { return places_; }
  // What the recovery did, to tell the user once; "" when nothing was left.
  const std::string& notice() const { return notice_; }

 private:
  void Lock(const std::string& place, std::vector<std::unique_ptr<platform::PlaceLock>>& locks);
  void Recover(const std::string& place);

  std::string subject_;
  std::vector<std::string> places_;
  std::vector<std::string> made_folders_;
  std::vector<std::unique_ptr<platform::PlaceLock>> locks_;
  std::string notice_;
};

}  // namespace lintwick::commit
