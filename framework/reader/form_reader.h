// Turns a stored description into the components of a window: creates each object by class
// name, applies its properties in stored order, resolves references by name once the whole
// tree exists, then runs each object's end of loading. It sits above the form and the
// controls it creates; of the window it fills it knows only a windowed control at the
// root, which owns every object read (a form's own Loaded scales it).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/description/tree.h"
#include "framework/base/read_context.h"
#include "framework/controls/component.h"

namespace ff {

class TComponent;
class TWinControl;

// Binds a published field of a window class to the component of the same name. The field
// stays bound: it is emptied when that component is freed (TComponent::KeepFieldReference).
struct FieldBinding {
    std::wstring name;
    bool (*assign)(void* field, TComponent* c);  // false when the component has the wrong class
    FieldReference reference;
    const wchar_t* expectedClass;
};
template <class T>
FieldBinding Field(const wchar_t* name, T*& field) {
    return FieldBinding{name,
                        [](void* f, TComponent* c) {
                            T*& typed = *static_cast<T**>(f);
                            typed = dynamic_cast<T*>(c);
                            return typed != nullptr;
                        },
                        FieldReference{&field, [](void* f) -> TComponent* { return *static_cast<T**>(f); },
                                       [](void* f) { *static_cast<T**>(f) = nullptr; }},
                        T::StaticClassName()};
}

class FormReader {
public:
    FormReader(TWinControl& root, std::vector<FieldBinding> fields) : root_(root), fields_(std::move(fields)) {}

    // Reads the RCDATA resource named `className` from the program's module: throws
    // EResNotFound when there is none, EParserError or EReadError when it is faulty.
    void ReadFromResource(const std::wstring& className);
    // Reads an already parsed tree.
    void Read(const description::Object& root);

private:
    void ApplyProperties(TComponent& target, const std::wstring& objectName,
                         const std::vector<description::Property>& properties);
    void CreateChildren(TWinControl& parent, const std::vector<description::Object>& children);
    void BindField(TComponent& component, const description::Object& object);
    void ResolveReferences();
    void RunLoaded();

    TWinControl& root_;
    const std::vector<FieldBinding> fields_;
    ReadContext context_;
    std::vector<TComponent*> created_;  // creation order, for the end-of-loading steps
};

}  // namespace ff
