#include "app/lab/description_budget.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "core/description/words.h"
#include "framework/controls/win_control.h"
#include "framework/reader/class_registry.h"

namespace ff::lab {

namespace {

using ff::description::Object;
using ff::description::ShortenForMessage;

std::wstring At(const Object& object, const std::wstring& what) {
    std::wstring place = ff::description::TextPlace(object.line, object.column);
    place[0] = L'L';
    return place + L": " + what;
}

// The form's window class is named after the root's class, as the program's own form
// class names its window class: the name must be free for the lab to register it.
std::optional<std::wstring> RefusedClassName(const Object& root) {
    const std::wstring& name = root.className;
    constexpr std::size_t longest = ff::TWinControl::kMaxClassNameLength;
    if (name.size() > longest)
        return At(root, L"the class name of " + ShortenForMessage(root.name) + L" has " + std::to_wstring(name.size()) +
                            L" characters; the form's window class takes its name, " +
                            L"and a window class name has at most " + std::to_wstring(longest) + L".");
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &existing))
        return At(root, L"the class name " + ShortenForMessage(name) + L" of " + ShortenForMessage(root.name) +
                            L" is taken by a window class of the system or of the program; a form's class needs " +
                            L"a name of its own, such as TForm2.");
    return std::nullopt;
}

// The objects in stored order (the order they would be created in): the first one past
// the budget is named.
std::optional<std::wstring> OverBudget(const Object& root) {
    std::size_t seen = 0;
    std::vector<const Object*> pending{&root};
    while (!pending.empty()) {
        const Object* object = pending.back();
        pending.pop_back();
        if (++seen > kMaxObjects)
            return At(*object, L"object " + ShortenForMessage(object->name) + L" is one more than the " +
                                   std::to_wstring(kMaxObjects) +
                                   L" objects a description may hold; their windows would exhaust what the "
                                   L"system gives one program.");
        // Pushed last to first, so that the first child is taken next.
        for (std::size_t i = object->children.size(); i-- > 0;) pending.push_back(&object->children[i]);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::wstring> RefusalBeforeBuilding(const Object& root) {
    // The root is the form; the classes the registry knows are its controls.
    if (ff::FindClass(root.className))
        return At(root, L"the object at the root, " + ShortenForMessage(root.name) + L", is a " +
                            ShortenForMessage(root.className) + L", a control; a window description holds a form.");
    if (auto refused = RefusedClassName(root)) return refused;
    return OverBudget(root);
}

}  // namespace ff::lab
