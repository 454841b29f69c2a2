// A single-line edit box whose height follows its font.
#pragma once

#include "framework/win_control.h"

namespace ff {

// Keeps the edit box's settings as plain fields that the getters return without asking the window,
// and takes part in window creation, font changes, scaling and message handling through overrides.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    // The class registry takes this name before an object exists, while reading errors ask the
    // object through ClassName, so both must return the same text.
    static const wchar_t* StaticClassName() { return L"TEdit"; }
    const wchar_t* ClassName() const override { return L"TEdit"; }
    static const PropertyTable& ClassProperties();
    const PropertyTable& Properties() const override { return ClassProperties(); }

    bool AutoSelect() const { return autoSelect_; }
    // Only stores the flag, so a new value counts from the next time the flag is read.
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v);

    void SelectAll();
    // The current selection as start and end positions.
    std::pair<int, int> Selection();

    void DoEnter() override;
    void ChangeScale(int m, int d) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void FontChanged() override;
    void WndProc(TMessage& message) override;

private:
    void AdjustHeight();

    bool autoSelect_ = true;
    bool autoSize_ = true;
    bool readOnly_ = false;
    int maxLength_ = 0;
};

}  // namespace ff
