/*
 * Links the living watches into a chain through `outer_`, with `current_` at the innermost.
 * Construction installs Record and destruction puts back what it found, so watches must end in
 * reverse order of their creation.
 */
#include "tests/support/report_watch.h"

#include <gtest/gtest.h>

namespace tests {

namespace {
constexpr std::size_t kRoom = 256;
}

ReportWatch* ReportWatch::current_ = nullptr;

ReportWatch::ReportWatch() : outer_(current_) {
    senders_.reserve(kRoom);
    previous_ = ff::SetFailureReport(&ReportWatch::Record);
    current_ = this;
}

ReportWatch::~ReportWatch() {
    current_ = outer_;
    ff::SetFailureReport(previous_);
}

void ReportWatch::Record(ff::TComponent* sender) noexcept {
    // Each watch alive records; the report the outermost one found shows the failure once.
    ff::FailureReport report = nullptr;
    for (ReportWatch* w = current_; w; w = w->outer_) {
        // Pushing within the reserved capacity cannot reallocate, so nothing throws out of this
        // noexcept function.
        if (w->senders_.size() < w->senders_.capacity())
            w->senders_.push_back(sender);
        else
            ADD_FAILURE() << "more reports than the watch has room for";
        report = w->previous_;
    }
    if (report) report(sender);
}

}  // namespace tests
