// Form2's published fields refer to its controls; a control freed while the window lives
// leaves its field empty, never referring to the freed control.
#include <gtest/gtest.h>

#include <string>

#include "framework/controls/component.h"
#include "tests/support/form_fixture.h"
#include "window/Unit2.h"

namespace tests {
namespace {

// A field, by its name, as a component.
ff::TComponent* Read(TForm2& form, const char* name) {
    const std::string n = name;
    if (n == "ck1") return form.ck1;
    if (n == "edt1") return form.edt1;
    if (n == "edt2") return form.edt2;
    if (n == "txt1") return form.txt1;
    return form.txt2;
}

class PublishedFields : public Form2Test, public testing::WithParamInterface<const char*> {};

TEST_P(PublishedFields, AControlFreedAtRunTimeLeavesItsFieldEmpty) {
    ff::TComponent* control = Read(*form, GetParam());
    ASSERT_NE(control, nullptr);
    ff::Free(control);
    EXPECT_EQ(Read(*form, GetParam()), nullptr);
    for (const char* other : {"ck1", "edt1", "edt2", "txt1", "txt2"}) {
        if (std::string(other) != GetParam()) {
            EXPECT_NE(Read(*form, other), nullptr) << other << " was emptied too";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachField, PublishedFields, testing::Values("ck1", "edt1", "edt2", "txt1", "txt2"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tests
