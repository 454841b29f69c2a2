// A fresh Form2, created as the program creates it (the main window, from its stored
// description), shown and active with the focus in edt1, for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/Unit2.h"

namespace tests {

class Form2Test : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Records every enter and exit notification of the five controls as "enter ck1",
    // "exit edt1", ... in the order they are sent.
    void RecordNotifications();
    std::vector<std::wstring> notifications;

    // The control that holds the system focus, or none.
    static ff::TWinControl* FocusedByWindows();

    TForm2* form = nullptr;
};

}  // namespace tests
