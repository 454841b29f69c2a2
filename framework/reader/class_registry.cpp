#include "framework/reader/class_registry.h"

#include <vector>

#include "framework/base/text.h"
#include "framework/controls/edit.h"
#include "framework/controls/linked_check_box.h"
#include "framework/controls/static_text.h"

namespace ff {

namespace {
std::vector<std::pair<std::wstring, ComponentFactory>>& Registry() {
    static std::vector<std::pair<std::wstring, ComponentFactory>> classes;
    return classes;
}
}  // namespace

void RegisterComponentClass(std::wstring name, ComponentFactory factory) {
    for (auto& [n, f] : Registry())
        if (SameText(n, name)) {
            f = std::move(factory);
            return;
        }
    Registry().emplace_back(std::move(name), std::move(factory));
}

const ComponentFactory* FindClass(std::wstring_view name) {
    RegisterStandardClasses();
    for (auto& [n, f] : Registry())
        if (SameText(n, name)) return &f;
    return nullptr;
}

std::vector<std::wstring> RegisteredClassNames() {
    RegisterStandardClasses();
    std::vector<std::wstring> names;
    for (auto& [n, f] : Registry()) names.push_back(n);
    return names;
}

void RegisterStandardClasses() {
    // A static's initialiser runs once, as std::call_once would, and again on the next call
    // if it threw (a registration whose allocation failed); registering a name twice replaces
    // it. Unlike std::call_once it needs nothing of the thread library's thread-local state,
    // which libstdc++ for mingw-w64 keeps in GCC's emulated form, and which clang's native
    // thread-local storage cannot link against.
    static const bool registered = [] {
        RegisterComponentClass<TEdit>();
        RegisterComponentClass<TStaticText>();
        RegisterComponentClass<TJvCheckBox>();
        return true;
    }();
    static_cast<void>(registered);
}

}  // namespace ff
