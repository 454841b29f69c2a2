// Several application objects may live at once (the failure injection makes one on a thread
// of its own beside the program's). The newest is the forms' environment; the failure
// report goes to the application. Whatever order they are freed in, what was in place
// before them is in place again: no form is left asking a freed one where its window
// belongs (the page heap ends the run at such a use after free).
#include <gtest/gtest.h>

#include <windows.h>

#include "core/exceptions.h"
#include "framework/application.h"
#include "framework/form.h"

namespace fftest {
namespace {

HWND OwnerOfANewForm() {
    ff::TForm form(nullptr);
    return GetWindow(form.Handle(), GW_OWNER);
}

// The component the application's report is told of, when a failure of `sender` is
// reported now; null when no report is installed.
ff::TComponent* ReportedSender(ff::TComponent& sender) {
    ff::TComponent* told = nullptr;
    ff::Application->ExceptionObserver = [&](ff::TComponent* s) { told = s; };
    try {
        // Never shown (no box), but handed to the report all the same.
        throw ff::EAbort(L"");
    } catch (...) {
        ff::ReportFailure(&sender);
    }
    ff::Application->ExceptionObserver = nullptr;
    return told;
}

struct FreeingOrder {
    const char* name;
    bool firstMadeFirstFreed;
};

class ApplicationObjects : public testing::TestWithParam<FreeingOrder> {};

TEST_P(ApplicationObjects, FreedInAnyOrderPutBackWhatWasThere) {
    auto* first = new ff::TApplication();
    auto* second = new ff::TApplication();
    EXPECT_EQ(OwnerOfANewForm(), second->Handle()) << "the newest places the forms' windows";
    if (GetParam().firstMadeFirstFreed) {
        delete first;
        EXPECT_EQ(OwnerOfANewForm(), second->Handle()) << "the one left places them";
        delete second;
    } else {
        delete second;
        EXPECT_EQ(OwnerOfANewForm(), first->Handle()) << "the one left places them";
        delete first;
    }
    EXPECT_EQ(OwnerOfANewForm(), ff::Application->Handle());
    ff::TComponent sender(nullptr);
    EXPECT_EQ(ReportedSender(sender), &sender) << "a failure goes to the application's report again";
}

INSTANTIATE_TEST_SUITE_P(Orders, ApplicationObjects,
                         testing::Values(FreeingOrder{"FirstMadeFirstFreed", true},
                                         FreeingOrder{"LastMadeFirstFreed", false}),
                         [](const testing::TestParamInfo<FreeingOrder>& info) { return info.param.name; });

}  // namespace
}  // namespace fftest
