// What a form needs of the program around it: the window that owns its window, the icon
// it shows, and what closing it means. The application object installs itself as the
// environment (TForm::SetEnvironment); without one a form is a plain top-level window.
#pragma once

#include <windows.h>

namespace ff {

class TForm;
struct TCreateParams;

class TFormEnvironment {
public:
    // Sets the owner of `form`'s window and whether the window has a taskbar button.
    virtual void PlaceWindow(const TForm& form, TCreateParams& params) const = 0;
    // The icon of every form's window, or none.
    virtual HICON Icon() const = 0;
    // `form` is being closed: when it is the main window, asks the program to end and
    // returns true; otherwise returns false and the form only hides.
    virtual bool EndProgramOnClose(const TForm& form) = 0;

protected:
    ~TFormEnvironment() = default;
};

}  // namespace ff
