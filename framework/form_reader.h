// Turns a stored description into the components of a form: creates each object by class
// name, applies its properties in stored order, resolves references by name once the whole
// tree exists, then runs the end-of-loading steps.
#pragma once

#include <string>
#include <vector>

#include "core/description_tree.h"
#include "framework/form.h"
#include "framework/properties.h"

namespace ff {

class FormReader {
public:
    FormReader(TForm& form, const std::vector<FieldBinding>& fields) : form_(form), fields_(fields) {}

    // Reads the RCDATA resource named `className` from the program's module.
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

    TForm& form_;
    const std::vector<FieldBinding>& fields_;
    ReadContext context_;
    std::vector<TComponent*> created_;  // creation order, for the end-of-loading steps
};

}  // namespace ff
