/*
 * Builds a form from description text and checks the finished window against the parsed
 * description. The constructor parses the text and lets the reader fill the bound fields;
 * WholeWindowProblem then walks the object tree beside the live controls and compares the number
 * of windows at the end. Checks return the first problem as text, and an empty string means that
 * none was found.
 */
#include "tests/support/reader_form.h"

#include <windows.h>

#include <vector>

#include "core/description/parser.h"
#include "framework/base/text.h"
#include "framework/reader/form_reader.h"

namespace tests {

TReaderForm::TReaderForm(ff::TComponent* owner, std::string_view text) : ff::TForm(owner) {
    // Each binding pairs a component name in the description with the member that is to point to
    // it. The members' null initialisers have already run by the time this body starts.
    const std::vector<ff::FieldBinding> fields{ff::Field(L"ck1", ck1), ff::Field(L"edt1", edt1),
                                               ff::Field(L"edt2", edt2), ff::Field(L"txt1", txt1),
                                               ff::Field(L"txt2", txt2)};
    ff::FormReader(*this, fields).Read(ff::description::Parse(text));
}

void TReaderForm::CreateParams(ff::TCreateParams& p) {
    // The base fills the parameters first; the class name is replaced afterwards so that the base
    // cannot overwrite it.
    ff::TForm::CreateParams(p);
    p.className = kWindowClass;
}

// Returns an empty string when the resource is not found or cannot be loaded. The length comes
// from SizeofResource because resource data need not end in a null character.
std::string StoredDescription() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceW(module, L"TFORM2", MAKEINTRESOURCEW(10));
    HGLOBAL loaded = res ? LoadResource(module, res) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return data ? std::string(data, SizeofResource(module, res)) : std::string();
}

namespace {

// Goes depth first and stops at the first problem. `objects` counts the descendants over the whole
// recursion, without the root, which is the form itself.
std::string WholeObjectProblem(TReaderForm& form, const ff::description::Object& parent, ff::TWinControl& parentControl,
                               int& objects) {
    for (const auto& child : parent.children) {
        ++objects;
        const std::string name = ff::WideToUtf8(child.name);
        ff::TComponent* c = form.FindComponent(child.name);
        if (!c) return "no component " + name;
        if (!ff::SameText(c->ClassName(), child.className))
            return name + " is a " + ff::WideToUtf8(c->ClassName()) + ", not a " + ff::WideToUtf8(child.className);
        auto* control = dynamic_cast<ff::TWinControl*>(c);
        if (!control) return name + " is no windowed control";
        if (control->Parent() != &parentControl) return name + " has another parent";
        if (!control->HandleAllocated() || !IsWindow(control->Handle())) return name + " has no window";
        // The control's Parent and the system's parent window are separate records, so both are
        // compared.
        if (GetParent(control->Handle()) != parentControl.Handle()) return name + "'s window has another parent";
        std::string inside = WholeObjectProblem(form, child, *control, objects);
        if (!inside.empty()) return inside;
    }
    return {};
}

}  // namespace

std::string WholeWindowProblem(TReaderForm& form, const ff::description::Object& root) {
    if (!ff::SameText(form.Name(), root.name)) return "the form is named " + ff::WideToUtf8(form.Name());
    if (!form.HandleAllocated() || !IsWindow(form.Handle())) return "the form has no window";
    int objects = 0;
    std::string problem = WholeObjectProblem(form, root, form, objects);
    if (!problem.empty()) return problem;
    // Every object read is a windowed control: the form's window holds one child window for
    // each, and no other.
    int windows = 0;
    // EnumChildWindows visits descendants at every depth, not just direct children, so its total
    // is comparable with the recursive count. An extra window, say 6 for 5 objects, is found only
    // here.
    EnumChildWindows(
        form.Handle(),
        [](HWND, LPARAM count) {
            ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    if (windows != objects)
        return std::to_string(windows) + " child windows for " + std::to_string(objects) + " objects";
    return {};
}

}  // namespace tests
