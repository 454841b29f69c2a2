// Component classes by name, so a stored description can create the objects it names.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

class TComponent;

using ComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Registers a factory under a class name; registering a name again replaces it.
void RegisterComponentClass(std::wstring name, ComponentFactory factory);
// The factory for a class name, or null when none is registered.
const ComponentFactory* FindClass(std::wstring_view name);

template <class T>
void RegisterComponentClass() {
    RegisterComponentClass(T::StaticClassName(), [](TComponent* owner) -> TComponent* { return new T(owner); });
}

// The names registered, in the order they first were.
std::vector<std::wstring> RegisteredClassNames();

// The framework's own control classes.
void RegisterStandardClasses();

}  // namespace ff
