#include "cli/batch.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "cli/batch_plan.h"
#include "cli/batch_progress.h"
#include "cli/cli.h"
#include "cli/json.h"
#include "cli/messages.h"
#include "cli/report_output.h"
#include "cli/system_services.h"
#include "epub/conversion_report.h"
#include "epub/open_epub.h"
#include "platform/detailed_error.h"
#include "platform/platform.h"
#include "project/convert_book.h"

namespace lintwick::cli {

namespace {

struct Outcome {
  bool converted = false;
  bool interrupted = false;
  int signal = 0;
  std::string message;  // of a failure
  std::vector<std::string> notices;
  std::size_t files = 0;
  epub::ConversionReport report;
};

// The files a conversion of the book writes: one for each target, however many items name it.
std::size_t FilesOf(const epub::Book& book) {
  std::set<std::string> targets;
  for (const epub::ManifestItem& item : book.manifest.items) {
    if (item.kind == epub::ManifestItem::Kind::kEntry) targets.insert(item.relative_name);
  }
  return targets.size();
}

Outcome Convert(const PlannedBook& plan, const BatchRequest& request, unsigned writing_threads) {
  Outcome outcome;
  try {
    epub::Book book;
    const epub::OpenEpubResult opened = epub::OpenEpub(book, plan.book);
    project::ProjectInputs inputs;
    inputs.title = opened.title.value_or("");
    inputs.author = opened.author.value_or("");
    inputs.program_path = plan.program;
    inputs.project_path = plan.project;
    inputs.source_folder = plan.source;
    inputs.template_path = request.template_path;
    inputs.toc_titles = request.toc_titles;
    project::BuilderServices services = SystemBuilderServices();
    epub::NoProgress progress;
    const auto notice = [&outcome](const std::string& text) { outcome.notices.push_back(text); };
    project::ConvertBook(book, inputs, services, {progress, {}, notice}, writing_threads);
    outcome.converted = true;
    outcome.files = FilesOf(book);
    outcome.report = epub::ReportOf(book);
  } catch (const project::TemplateFailure& failure) {
    // About the template, which the message names.
    outcome.message = messages::TemplateFailureText(failure) + " (" +
                      messages::TemplateCause(request.template_path) + ")";
  } catch (const platform::Interrupted& interrupted) {
    outcome.interrupted = true;
    outcome.signal = interrupted.signal();
    outcome.message = messages::kInterrupted;
  } catch (const platform::DetailedError& error) {
    outcome.message = std::string(error.what()) + ": " + error.cause();
  } catch (const std::exception& error) {
    outcome.message = error.what();
  }
  return outcome;
}

// The book's file name, as the bar shows it.
std::string ShortName(const std::string& book) {
  return book.substr(platform::FolderPart(book).size());
}

// What the workers share: the next book to start, the books at work, the counts. Lines are
// printed under its lock, so that they never mix.
class Batch {
 public:
  Batch(const BatchRequest& request, std::vector<PlannedBook> plans, std::ostream& out,
        std::ostream& err, bool show_progress)
      : request_(request), plans_(std::move(plans)), out_(out), err_(err) {
    if (show_progress) progress_ = std::make_unique<BatchProgress>(err, plans_.size());
  }

  int Run() {
    const unsigned jobs =
        std::max(1u, std::min<unsigned>(request_.jobs, static_cast<unsigned>(plans_.size())));
    // The cores shared out among the books at work.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned writing_threads = std::max(1u, cores / jobs);
    DrawBar();
    {
      std::vector<std::jthread> workers;
      for (unsigned i = 0; i < jobs; ++i) {
        workers.emplace_back([this, writing_threads] { Work(writing_threads); });
      }
    }
    if (progress_) progress_->Clear();
    const std::size_t not_started = plans_.size() - converted_ - failed_;
    if (!request_.json && !request_.quiet) {
      out_ << converted_ << " converted, " << failed_ << " failed";
      if (not_started > 0) out_ << ", " << not_started << " not started";
      out_ << "\n";
    }
    out_.flush();
    // An interruption before any book had begun tells no book's outcome.
    if (signal_ == 0) signal_ = platform::InterruptionSignal();
    if (signal_ != 0) return platform::InterruptedExitStatus(signal_);
    return failed_ == 0 && not_started == 0 ? kExitDone : kExitFailure;
  }

 private:
  void Work(unsigned writing_threads) {
    for (;;) {
      std::size_t index = 0;
      {
        const std::lock_guard lock(mutex_);
        if (next_ == plans_.size() || stopping_ || platform::InterruptionSignal() != 0) return;
        index = next_++;
        at_work_.insert(index);
        DrawBar();
      }
      const Outcome outcome = Convert(plans_[index], request_, writing_threads);
      const std::lock_guard lock(mutex_);
      at_work_.erase(index);
      Tell(plans_[index], outcome);
      DrawBar();
    }
  }

  void Tell(const PlannedBook& plan, const Outcome& outcome) {
    if (outcome.converted) {
      ++converted_;
    } else {
      ++failed_;
      if (request_.fail_fast) stopping_ = true;
    }
    if (outcome.interrupted) signal_ = outcome.signal;
    if (progress_) progress_->Clear();
    for (const std::string& notice : outcome.notices) {
      err_ << "lintwick-cli: " << plan.book << ": " << notice << "\n";
    }
    if (request_.json) {
      out_ << "{\"book\": " << JsonString(plan.book)
           << ", \"status\": " << (outcome.converted ? "\"converted\"" : "\"failed\"")
           << ", \"message\": " << (outcome.converted ? "null" : JsonString(outcome.message))
           << ", \"project\": " << JsonString(plan.project)
           << ", \"source\": " << JsonString(plan.source) << ", \"files\": " << outcome.files
           << ", \"report\": " << (outcome.converted ? ReportJson(outcome.report) : "null")
           << "}\n";
    } else if (outcome.converted) {
      if (request_.quiet) return;
      out_ << "converted " << plan.book << ": " << plan.project << ", " << outcome.files
           << (outcome.files == 1 ? " file" : " files") << "\n";
    } else {
      out_ << "failed " << plan.book << ": " << outcome.message << "\n";
    }
    out_.flush();
  }

  void DrawBar() {
    if (!progress_) return;
    std::vector<std::string> names;
    for (const std::size_t index : at_work_) names.push_back(ShortName(plans_[index].book));
    progress_->Show(converted_ + failed_, names);
  }

  const BatchRequest& request_;
  const std::vector<PlannedBook> plans_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<BatchProgress> progress_;
  std::mutex mutex_;
  std::size_t next_ = 0;
  std::set<std::size_t> at_work_;
  std::size_t converted_ = 0;
  std::size_t failed_ = 0;
  bool stopping_ = false;
  int signal_ = 0;
};

}  // namespace

int RunBatch(const BatchRequest& request, std::ostream& out, std::ostream& err,
             bool show_progress) {
  std::vector<PlannedBook> plans;
  try {
    plans = PlanBooks(request.books, request.into);
  } catch (const PlacesClash& clash) {
    err << "lintwick-cli: " << clash.what() << "\n";
    return kExitUsage;
  }
  return Batch(request, std::move(plans), out, err, show_progress).Run();
}

}  // namespace lintwick::cli
