/*
 * Clicks and tabs through Form2 with real input to show that a failed focus change brings one
 * error box and leaves the focus on ck1.
 */
#include <gtest/gtest.h>

#include "box_watcher.h"
#include "form_fixture.h"
#include "input.h"
#include "application.h"

namespace fftest {
namespace {

using SmokeTest = Form2Test;

TEST_F(SmokeTest, ReproductionWithRealInput) {
    BoxWatcher boxes;
    RecordNotifications();
    Click(*form->ck1);
    EXPECT_FALSE(form->ck1->Checked());
    EXPECT_FALSE(form->edt2->Enabled());
    EXPECT_EQ(FocusedByWindows(), form->ck1);
    Click(*form->edt1);
    EXPECT_EQ(FocusedByWindows(), form->edt1);
    // Drops what the clicks recorded, so the last check sees the Tab alone.
    notifications.clear();
    SendKey(VK_TAB);
    // Entering ck1 passes the focus on to edt2, which clearing ck1 disabled, hence the box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"Cannot focus a disabled or invisible window.");
    EXPECT_EQ(boxes.Boxes()[0].caption, ff::Application->Title());
    EXPECT_EQ(boxes.Boxes()[0].owner, form->Handle());
    EXPECT_TRUE(boxes.Boxes()[0].stopIcon);
    EXPECT_EQ(FocusedByWindows(), form->ck1);
    EXPECT_EQ(notifications, (std::vector<std::wstring>{L"exit edt1", L"enter ck1"}));
}

}  // namespace
}  // namespace fftest
