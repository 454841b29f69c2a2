// The application object: title, icon, the hidden application window, the one message
// loop, and the report of every failure that escapes the handling of a message.
#pragma once

#include <windows.h>

#include <new>
#include <string>
#include <type_traits>

#include "core/exceptions.h"
#include "framework/base/form_environment.h"
#include "framework/base/messages.h"
#include "framework/controls/component.h"
#include "framework/controls/form.h"

namespace ff {

// The start-up hook that TApplication::Initialize runs, when one is set; the program sets
// none (it needs neither COM nor OLE), so Initialize does nothing in it.
extern void (*InitProc)();
// Ends the process at the end of the Windows session, without returning to the loop; the
// program sets it (RunProgram). Without it the loop only ends.
extern void (*SessionEndProc)();

// The application is the forms' environment: it owns their windows and ends the program
// when the main one closes.
class TApplication : public TComponent, public TFormEnvironment {
public:
    // Initializes OLE, sets the title and icon and creates the application window.
    TApplication();
    ~TApplication() override;
    FF_CLASS_NAME(TApplication)

    // Runs the start-up hook once, if one is set.
    void Initialize();

    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetMainFormOnTaskBar(bool value);

    // Creates a form owned by the application. `ref` refers to the form before its
    // construction begins and is emptied if construction fails. The first form so created
    // becomes the main window.
    template <class T>
    void CreateForm(T*& ref) {
        static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
        void* memory = ::operator new(sizeof(T));
        ref = static_cast<T*>(memory);
        const bool asMain = mainForm_ == nullptr;
        if (asMain) creatingMainForm_ = memory;
        T* form = nullptr;
        try {
            form = new (memory) T(this);
        } catch (...) {
            creatingMainForm_ = nullptr;
            ref = nullptr;
            ::operator delete(memory);
            throw;
        }
        creatingMainForm_ = nullptr;
        ref = form;
        if (asMain) SetMainForm(form);
    }

    // Shows the main window and runs the message loop until Terminated.
    void Run();
    // Asks the loop to end by posting the quit message.
    void Terminate();
    // Handles every message now waiting, then returns.
    void ProcessMessages();
    // One turn of the loop: handles one message, sleeping first until one arrives.
    void HandleMessage();

    // The one entry for reporting the failure now being handled. Never throws; a report that
    // runs out of memory itself ends in the plain out-of-memory box.
    void HandleException(TComponent* sender) noexcept;
    void ShowException(const Exception& e);
    // The application's MessageBox, named apart from the system's MessageBox, which
    // <windows.h> makes a macro: a modal system message box owned by the active window; the
    // program's other windows are disabled while it is shown. Returns the button pressed.
    int ShowMessageBox(const std::wstring& text, const std::wstring& caption, UINT flags);

    const std::wstring& Title() const { return title_; }
    HICON Icon() const override { return icon_; }
    HWND Handle() const { return handle_; }
    TForm* MainForm() const { return mainForm_; }
    // Run shows the main window: the program never runs without it.
    bool ShowMainForm() const { return true; }
    bool Terminated() const { return terminated_; }

    // The end-of-run clean-up: marks every owned component as being destroyed, then
    // destroys them. Registered by Run.
    void DoneApplication();
    bool CleanupRegistered() const { return cleanupRegistered_; }

    // The forms' environment: the main window owns its taskbar button when
    // MainFormOnTaskBar is set; every other form's window is owned by the application's.
    void PlaceWindow(const TForm& form, TCreateParams& params) const override;
    bool EndProgramOnClose(const TForm& form) override;

protected:
    // The main form is dropped as soon as it is destroyed.
    void Notification(TComponent* component, TOperation operation) override;
    // Makes `form` the main window (CreateForm does, for the first form it makes).
    void SetMainForm(TForm* form);

private:
    bool IsCreatingMainForm(const void* form) const { return form && form == creatingMainForm_; }
    // One message taken from the queue: WM_QUIT ends the loop; any other is offered as a
    // key, else translated and dispatched.
    void HandleTaken(MSG& msg);
    // Sends a key message, before it is translated, into the window-message guard of the
    // control it is for (the one with the mouse captured, else the focused window's); true
    // when the control used it, and it goes no further.
    bool SendKeyToControl(MSG& msg);
    static LRESULT CALLBACK WindowProcedure(HWND wnd, UINT msg, WPARAM w, LPARAM l);
    void WndProc(TMessage& m);
    // Leaves the application objects alive; the last to go puts back the report and the
    // environment it found.
    void Withdraw() noexcept;

    std::wstring title_;
    std::wstring outOfMemoryText_;  // the report of EOutOfMemory, made while memory is there
    HICON icon_ = nullptr;
    HWND handle_ = nullptr;
    TForm* mainForm_ = nullptr;
    const void* creatingMainForm_ = nullptr;
    bool mainFormOnTaskBar_ = false;
    bool terminated_ = false;
    bool cleanupRegistered_ = false;
    // Its place among the application objects alive (application.cpp): the next older and
    // the next newer one.
    TApplication* older_ = nullptr;
    TApplication* newer_ = nullptr;
};

extern TApplication* Application;

}  // namespace ff
