#pragma once

namespace lintwick::epub {

// Where the extraction reports how far it has come: a bar from 0 to a maximum.
class ProgressIndicator {
 public:
  virtual ~ProgressIndicator() = default;
  virtual void SetMaximum(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
};

// Reports nowhere.
class NoProgress : public ProgressIndicator {
 public:
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
};

}  // namespace lintwick::epub
