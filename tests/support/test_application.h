// The application object of the in-process tests: the program's own, and besides what the
// tests need of it. Tests make one main window after another; each begins without one.
#pragma once

#include "framework/application/application.h"

namespace tests {

class TestApplication : public ff::TApplication {
public:
    // The test run's application object, which the tests' entry point makes.
    static TestApplication& Get();
    // The next form CreateForm makes becomes the main window; the one there now is left as
    // an ordinary form.
    void ForgetMainForm() { SetMainForm(nullptr); }
};

}  // namespace tests
