// A template that cannot serve, reported as the builder's own boxes report it. The failure
// carries its kind, and each front end shows it in its own way: the window in the error box or,
// after setting the normal cursor back, in the "Fatal Error" box; the command line as a line
// that names the template. Every other failure of a conversion is a plain std::runtime_error.
#pragma once

#include <stdexcept>
#include <string>

namespace lintwick::project {

enum class FailureKind {
  kError,       // the template cannot be loaded
  kFatalError,  // it loads, but its entries cannot be unpacked or it holds no settings
};

class TemplateFailure : public std::runtime_error {
 public:
  TemplateFailure(FailureKind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  FailureKind kind() const { return kind_; }

 private:
  FailureKind kind_;
};

}  // namespace lintwick::project
