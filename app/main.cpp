// ForceFocus: shows how a check box that forces the focus on to a linked edit box makes its
// window refuse a focus request once that edit box is disabled.
#include <windows.h>

#include "framework/application/application.h"
#include "framework/application/program.h"
#include "window/Unit2.h"

using ff::Application;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ff::RunProgram([] {
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(Form2);
        Application->Run();
    });
}
