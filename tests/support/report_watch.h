// Watches the failure report that components hand their failures to: while a watch lives,
// the sender of every failure reported is recorded, and the failure goes on to the report
// that was installed before the watch (the application's), which shows it as ever.
#pragma once

#include <vector>

#include "framework/controls/component.h"

namespace tests {

class ReportWatch {
public:
    ReportWatch();
    ~ReportWatch();
    ReportWatch(const ReportWatch&) = delete;
    ReportWatch& operator=(const ReportWatch&) = delete;

    // The senders reported, in order. Room for them is made beforehand: recording allocates
    // nothing, so a test that fails allocations in turn never fails the watch's own.
    const std::vector<ff::TComponent*>& Senders() const { return senders_; }
    void Clear() { senders_.clear(); }

private:
    static void Record(ff::TComponent* sender) noexcept;
    static ReportWatch* current_;
    ReportWatch* outer_;
    ff::FailureReport previous_;
    std::vector<ff::TComponent*> senders_;
};

}  // namespace tests
