/*
 * Writes a description tree as text by walking it depth first and appending to a single buffer,
 * out_. PrintObject writes the header line, the properties, the child objects and then 'end';
 * PrintValue calls PrintProperty again for the items of a collection. Each value writes its own
 * leading space or line break, which lets long strings and items start on new lines. StringPieces
 * decides how a string is quoted and where it is split.
 */
#include "core/description/printer.h"

namespace ff::description {

namespace {

// Names and identifiers are ASCII by the grammar; anything else never came from a parse.
std::string Ascii(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out += static_cast<char>(c);
    return out;
}

// The quote character counts as plain too, which is why StringPieces doubles it.
bool IsPlain(char32_t c) { return c >= 0x20 && c < 0x7F; }

// A string as quoted runs of plain ASCII and #codes for everything else, in UTF-16 code
// units as the lexer reads them. A line break ends a piece, so multi-line text keeps its
// lines in the description too.
std::vector<std::string> StringPieces(const std::wstring& text) {
    std::vector<std::string> pieces(1);
    // Tells whether the last piece has an open quote. `code` closes it before writing a '#', so
    // plain text and codes alternate without gaps: a tab between a and b gives 'a'#9'b'.
    bool quoted = false;
    auto code = [&](unsigned unit) {
        if (quoted) pieces.back() += '\'';
        quoted = false;
        pieces.back() += '#' + std::to_string(unit);
    };
    for (wchar_t wc : text) {
        const auto c = static_cast<char32_t>(wc);
        if (IsPlain(c)) {
            if (!quoted) pieces.back() += '\'';
            quoted = true;
            pieces.back() += static_cast<char>(c);
            if (c == '\'') pieces.back() += '\'';
            continue;
        }
        // Can only happen where wchar_t is 32-bit. The character is split into its surrogate pair,
        // so U+1F600 is written #55357#56832; with 16-bit wchar_t the two halves arrive one by one
        // and give the same text.
        if (c > 0xFFFF) {
            code(0xD800 + ((c - 0x10000) >> 10));
            code(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            code(static_cast<unsigned>(c));
        }
        // `code` has just closed the quote, so the new piece starts clean. "a", a line feed and
        // "b" give the two pieces 'a'#10 and 'b'.
        if (c == '\n') pieces.emplace_back();
    }
    if (quoted) pieces.back() += '\'';
    // Text that ends in a line feed leaves an empty last piece, which would print as a dangling
    // '+'. Empty text loses its only piece here and gets '' below, so there is at least one piece
    // to print.
    if (pieces.back().empty()) pieces.pop_back();
    if (pieces.empty()) pieces.emplace_back("''");
    return pieces;
}

class Printer {
public:
    // Moves the buffer out, so call it once, after printing.
    std::string Take() { return std::move(out_); }

    void PrintObject(const Object& object, int depth) {
        Indent(depth);
        out_ += "object " + Ascii(object.name) + ": " + Ascii(object.className) + '\n';
        for (const Property& property : object.properties) PrintProperty(property, depth + 1);
        for (const Object& child : object.children) PrintObject(child, depth + 1);
        Indent(depth);
        out_ += "end\n";
    }

private:
    void Indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 2, ' '); }

    void PrintProperty(const Property& property, int depth) {
        Indent(depth);
        // No space after '=': PrintValue adds one, or a line break for a string in several pieces.
        out_ += Ascii(property.name) + " =";
        PrintValue(property.value, depth);
        out_ += '\n';
    }

    void PrintValue(const Value& value, int depth) {
        switch (value.kind) {
        case Value::Kind::Integer: out_ += ' ' + std::to_string(value.integer); return;
        case Value::Kind::Identifier: out_ += ' ' + Ascii(value.text); return;
        case Value::Kind::String: {
            const std::vector<std::string> pieces = StringPieces(value.text);
            if (pieces.size() == 1) {
                out_ += ' ' + pieces.front();
                return;
            }
            // Each piece gets its own line, one level deeper than the property. The '+' ends each
            // line but the last, and the parser joins the pieces again.
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                out_ += '\n';
                Indent(depth + 1);
                out_ += pieces[i];
                if (i + 1 < pieces.size()) out_ += " +";
            }
            return;
        }
        case Value::Kind::Set: {
            out_ += " [";
            for (std::size_t i = 0; i < value.members.size(); ++i) out_ += (i ? ", " : "") + Ascii(value.members[i]);
            out_ += ']';
            return;
        }
        case Value::Kind::Collection: {
            out_ += " <";
            for (const CollectionItem& item : value.items) {
                // The line break comes before each item, not after, so an empty collection prints
                // as "<>" and the closing '>' follows the last 'end' directly.
                out_ += '\n';
                Indent(depth + 1);
                out_ += "item\n";
                for (const Property& property : item.properties) PrintProperty(property, depth + 2);
                Indent(depth + 1);
                out_ += "end";
            }
            out_ += '>';
            return;
        }
        }
    }

    std::string out_;
};

}  // namespace

std::string Print(const Object& root) {
    Printer printer;
    printer.PrintObject(root, 0);
    return printer.Take();
}

}  // namespace ff::description
