/*
 * Converts many books at once and reports each as it ends. RunBatch plans where every book goes,
 * then a Batch starts worker threads that take the next book by index, convert it without the
 * lock, and take the lock again to count and print the outcome. A failure under fail_fast, or an
 * interruption, keeps further books from starting. When the workers have joined, Run prints the
 * summary and derives the exit status from the counts and the signal.
 */
#include "cli/batch.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "cli/batch_plan.h"
#include "cli/batch_progress.h"
#include "cli/cli.h"
#include "cli/conversion.h"
#include "cli/json.h"
#include "cli/messages.h"
#include "cli/plan_output.h"
#include "cli/report_output.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace lintwick::cli {

namespace {

// How a book of the batch ended, and what its run told meanwhile.
struct Outcome {
  ConversionResult result;
  // Held back until the book ends, so that Tell can print them together, next to its outcome.
  std::vector<std::string> notices;
};

// Runs on a worker thread without the batch's lock, so it only reads the plan and the request and
// writes to its own outcome.
Outcome Convert(const PlannedBook& plan, const BatchRequest& request, unsigned writing_threads) {
  BookChoices choices;
  choices.book = plan.book;
  choices.program_path = plan.program;
  choices.project_path = plan.project;
  choices.source_folder = plan.source;
  choices.template_path = request.template_path;
  choices.toc_titles = request.toc_titles;
  Outcome outcome;
  epub::NoProgress progress;
  const auto notice = [&outcome](const std::string& text) { outcome.notices.push_back(text); };
  outcome.result = ConvertChosenBook(choices, progress, notice, writing_threads,
                                     request.dry_run ? RunKind::kDryRun : RunKind::kConvert);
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
  // The bar's total comes from plans_, since the parameter plans has been moved from by then.
  Batch(const BatchRequest& request, std::vector<PlannedBook> plans, std::ostream& out,
        std::ostream& err, bool show_progress)
      : request_(request), plans_(std::move(plans)), out_(out), err_(err) {
    if (show_progress) progress_ = std::make_unique<BatchProgress>(err, plans_.size());
  }

  // To be called once, as the counts and next_ are not reset. Jobs are capped by the number of
  // books but never fall below 1: 8 jobs for 3 books start 3 workers.
  int Run() {
    const unsigned jobs =
        std::max(1u, std::min<unsigned>(request_.jobs, static_cast<unsigned>(plans_.size())));
    // The cores shared out among the books at work.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 8 cores and 3 jobs each book gets 2 writing threads; with more jobs than cores each
    // still gets 1. The core count itself can be reported as 0, hence the floor above.
    const unsigned writing_threads = std::max(1u, cores / jobs);
    // Needs no lock, as no worker has started yet.
    DrawBar();
    {
      // The jthreads join at the end of this block, so the code after it reads the counts without
      // the lock.
      std::vector<std::jthread> workers;
      for (unsigned i = 0; i < jobs; ++i) {
        workers.emplace_back([this, writing_threads] { Work(writing_threads); });
      }
    }
    if (progress_) progress_->Clear();
    // Of 10 books with 6 converted and 1 failed, 3 were not started.
    const std::size_t not_started = plans_.size() - converted_ - failed_;
    if (!request_.json && !request_.quiet) {
      out_ << (request_.dry_run ? messages::DryRunSummary(converted_, failed_, not_started)
                                : messages::BatchSummary(converted_, failed_, not_started))
           << "\n";
    }
    out_.flush();
    // An interruption before any book had begun tells no book's outcome.
    if (signal_ == 0) signal_ = platform::InterruptionSignal();
    // An interruption decides the exit status even when books have failed.
    if (signal_ != 0) return platform::InterruptedExitStatus(signal_);
    return failed_ == 0 && not_started == 0 ? kExitDone : kExitFailure;
  }

 private:
  // Each worker repeats this until no book may be started. The lock covers picking a book and
  // telling its outcome, not the conversion, or the books would run one at a time.
  void Work(unsigned writing_threads) {
    for (;;) {
      std::size_t index = 0;
      {
        const std::lock_guard lock(mutex_);
        // Stops only the taking of new books; fail_fast does not cut short those already at work.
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

  // The caller must hold mutex_, which guards the counts, both streams and the bar.
  void Tell(const PlannedBook& plan, const Outcome& outcome) {
    const std::optional<Failure>& failure = outcome.result.failure;
    if (!failure) {
      ++converted_;
    } else {
      ++failed_;
      if (request_.fail_fast) stopping_ = true;
      if (failure->signal != 0) signal_ = failure->signal;
    }
    // The bar is wiped before any line is printed; Work draws it again afterwards.
    if (progress_) progress_->Clear();
    for (const std::string& notice : outcome.notices) {
      err_ << messages::AboutBook(plan.book, notice) << "\n";
    }
    const std::optional<project::ConversionPlan>& planned = outcome.result.plan;
    if (request_.json) {
      out_ << "{\"book\": " << JsonString(plan.book) << ", \"status\": \"" << Status(failure)
           << "\", \"message\": " << (failure ? JsonString(FailureLine(*failure)) : "null")
           << ", \"project\": " << JsonString(plan.project)
           << ", \"source\": " << JsonString(plan.source)
           << ", \"files\": " << outcome.result.files;
      // The plan key appears only when there is a plan, while report is always present and is null
      // for a failure.
      if (planned) out_ << ", \"plan\": " << PlanJson(*planned);
      out_ << ", \"report\": " << (failure ? "null" : ReportJson(outcome.result.report)) << "}\n";
    } else if (failure) {
      const std::string line = FailureLine(*failure);
      out_ << (request_.dry_run ? messages::BookWouldFail(plan.book, line)
                                : messages::BookFailed(plan.book, line))
           << "\n";
    } else if (request_.quiet) {
      // Quiet drops only the lines of successes: JSON and failures were dealt with in the branches
      // above.
      return;
    } else if (planned) {
      out_ << messages::BookWouldConvert(plan.book, plan.project, planned->project_exists,
                                         messages::FilesPlanned(planned->source))
           << "\n";
    } else {
      out_ << messages::BookConverted(plan.book, plan.project, outcome.result.files) << "\n";
    }
    out_.flush();
  }

  // The status of a book's JSON line.
  const char* Status(const std::optional<Failure>& failure) const {
    if (request_.dry_run) return failure ? "would fail" : "would convert";
    return failure ? "failed" : "converted";
  }

  // Except for the first drawing in Run, the caller holds mutex_. Names come in the order of the
  // plans, as at_work_ is sorted by index.
  void DrawBar() {
    if (!progress_) return;
    std::vector<std::string> names;
    for (const std::size_t index : at_work_) names.push_back(ShortName(plans_[index].book));
    progress_->Show(converted_ + failed_, names);
  }

  // The request and both streams are held by reference and must outlive the batch.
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

// A clash of places is found while planning, before any book is converted, and counts as a usage
// error.
int RunBatch(const BatchRequest& request, std::ostream& out, std::ostream& err,
             bool show_progress) {
  std::vector<PlannedBook> plans;
  try {
    plans = PlanBooks(request.books, request.into);
  } catch (const PlacesClash& clash) {
    err << messages::FromProgram(clash.what()) << "\n";
    return kExitUsage;
  }
  return Batch(request, std::move(plans), out, err, show_progress).Run();
}

}  // namespace lintwick::cli
