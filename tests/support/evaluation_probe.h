// A control that counts the evaluations of a linked check box that reach its item.
#pragma once

#include "framework/controls/control.h"

namespace tests {

// An evaluation that changes nothing leaves no trace, so the probe makes every one a change:
// linked with loLinkEnabled to an enabled box, each evaluation sets it enabled; it counts
// that and drops back to disabled at once.
class EvaluationProbe : public ff::TControl {
public:
    explicit EvaluationProbe(ff::TComponent* owner) : ff::TControl(owner) { SetEnabled(false); }
    int evaluations = 0;

protected:
    void EnabledChanged() override {
        if (!Enabled()) return;
        ++evaluations;
        SetEnabled(false);
    }
};

}  // namespace tests
