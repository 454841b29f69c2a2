// A single-line edit box whose height follows its font.
#pragma once

#include "framework/controls/win_control.h"

namespace ff {

// Read-only state and length limit live in fields and go to the system control at once when a
// window exists. For a window made later, CreateParams turns read-only into a style and
// HandleCreated sends the limit.
class TEdit : public TWinControl {
public:
    FF_COMPONENT_CLASS(TEdit)
    explicit TEdit(TComponent* owner);

    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v);

    void SelectAll();

    void DoEnter() override;
    void ChangeScale(int m, int d) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void WndProc(TMessage& message) override;

private:
    // The height follows the font.
    void AdjustSize() override;

    bool autoSelect_ = true;
    bool readOnly_ = false;
    // Passed to EM_LIMITTEXT unchanged, where 0 means the system's largest limit, not an empty
    // box.
    int maxLength_ = 0;
};

}  // namespace ff
