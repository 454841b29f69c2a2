// The stored description of a window as a plain tree: what the text says, nothing instantiated.
// The form reader walks this tree and turns it into components.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ff::description {

struct Property;

// An item of a collection value: `item ... end` with its own properties.
struct CollectionItem {
    std::vector<Property> properties;
    int line = 0;
    int column = 0;
};

struct Value {
    enum class Kind { Integer, Identifier, String, Set, Collection };

    Kind kind = Kind::Integer;
    std::int64_t integer = 0;           // Integer
    std::wstring text;                  // Identifier (as written) or String (decoded)
    std::vector<std::wstring> members;  // Set: identifiers in written order
    std::vector<CollectionItem> items;  // Collection
    int line = 0;                       // where the value starts, 1-based
    int column = 0;
};

struct Property {
    std::wstring name;  // dotted for nested properties: "Font.Height"
    Value value;
    int line = 0;
    int column = 0;
};

struct Object {
    std::wstring name;                 // component name, "Form2"
    std::wstring className;            // "TForm2"
    std::vector<Property> properties;  // stored order
    std::vector<Object> children;      // stored order
    int line = 0;
    int column = 0;
};

}  // namespace ff::description
