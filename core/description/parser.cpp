/*
 * Builds the description tree by recursive descent with one token of lookahead. Each Parse method
 * starts with token_ on the first token of its construct and leaves it on the first token after
 * it. The nesting level is handed down from ParseObject through ParseProperty and ParseValue to
 * ParseCollection, because collection items hold properties that can hold further collections. The
 * first error throws at the current token's position, so a caller gets a complete tree or none.
 */
#include "core/description/parser.h"

#include <utility>

#include "core/description/lexer.h"
#include "core/description/words.h"

namespace ff::description {

namespace {

// Objects and collection items both open a level. Hostile text must not be able to drive
// the recursive reader through the stack, and no real window nests anywhere near this.
constexpr int kMaxDepth = 64;

class Parser {
public:
    // Loads the first token, so token_ is valid before any Parse method runs. This means
    // construction itself can throw EParserError.
    explicit Parser(std::string_view text) : lexer_(text) { Advance(); }

    Object ParseRoot() {
        if (token_.kind == Token::Kind::EndOfInput) {
            Fail(L"empty description: expected 'object' but found end of input");
        }
        Object root = ParseObject(1);
        // Exactly one root object is allowed; anything but whitespace after its 'end' is an error.
        if (token_.kind != Token::Kind::EndOfInput) {
            Fail(L"expected end of input after the 'end' of object " + QuoteForMessage(root.name) + L" but found " +
                 token_.Found());
        }
        return root;
    }

private:
    void Advance() { token_ = lexer_.Next(); }

    // Reports at the token not yet consumed, so a check has to fail before Advance() moves past
    // the offending token.
    [[noreturn]] void Fail(const std::wstring& what) const { ThrowParserError(token_.line, token_.column, what); }

    // The root is level 1, so level 64 passes and 65 fails. It is called while token_ is still the
    // 'object' or 'item' that opens the level, which puts the error at that word.
    void EnterLevel(int depth) const {
        if (depth > kMaxDepth) {
            Fail(L"nesting too deep: expected at most " + std::to_wstring(kMaxDepth) + L" levels but found " +
                 token_.Found() + L" opening level " + std::to_wstring(depth));
        }
    }

    // These three words cannot serve as names in any letter case: "End" is refused like "end". The
    // lexer returns them as ordinary identifiers, so the distinction is made here.
    bool IsReserved() const {
        return token_.IsKeyword("object") || token_.IsKeyword("end") || token_.IsKeyword("item");
    }

    // `what` names the expected name in the message of a failure.
    std::wstring ExpectName(const wchar_t* what) {
        return ExpectNameSaying([what] { return std::wstring(what); });
    }
    // The same, with a message that names what came before: `what()` builds it, and only
    // when there is a failure to report.
    template <class What>
    std::wstring ExpectNameSaying(What what) {
        if (token_.kind != Token::Kind::Identifier || IsReserved()) {
            Fail(L"expected " + what() + L" but found " + token_.Found());
        }
        // The text is moved out of token_, and Advance() then replaces the whole token. Nothing
        // may read token_.text between the two.
        std::wstring name = std::move(token_.text);
        Advance();
        return name;
    }

    Object ParseObject(int depth) {
        EnterLevel(depth);
        if (!token_.IsKeyword("object")) Fail(L"expected 'object' but found " + token_.Found());
        Object object;
        // The position is saved before Advance(), while token_ is still the 'object' word; the
        // message for a missing 'end' refers back to it.
        object.line = token_.line;
        object.column = token_.column;
        Advance();
        object.name = ExpectName(L"an object name after 'object'");
        if (!token_.IsSymbol(L':')) {
            Fail(L"expected ':' after object name " + QuoteForMessage(object.name) + L" but found " + token_.Found());
        }
        Advance();
        object.className =
            ExpectNameSaying([&] { return L"a class name after " + QuoteForMessage(object.name + L":"); });
        // Properties and child objects may come in any order, but each goes to its own list. Order
        // within a list is kept, while the way the two were interleaved is lost.
        for (;;) {
            if (token_.IsKeyword("end")) {
                Advance();
                return object;
            }
            if (token_.IsKeyword("object")) {
                object.children.push_back(ParseObject(depth + 1));
            } else if (token_.kind == Token::Kind::Identifier && !IsReserved()) {
                // Passes this object's own level, since a property opens none; only the items of a
                // collection value do.
                object.properties.push_back(ParseProperty(depth));
            } else {
                // Reached also at the end of input, so an object without its 'end' stops here
                // instead of looping.
                Fail(L"expected a property, 'object' or the 'end' of object " + QuoteForMessage(object.name) +
                     L" (opened at " + TextPlace(object.line, object.column) + L") but found " + token_.Found());
            }
        }
    }

    Property ParseProperty(int depth) {
        Property property;
        property.line = token_.line;
        property.column = token_.column;
        property.name = ExpectName(L"a property name");
        // Joins a dotted name into one string. The dot is a token of its own and the lexer skips
        // whitespace, so "Font . Height" also becomes "Font.Height".
        while (token_.IsSymbol(L'.')) {
            Advance();
            property.name += L'.';
            property.name +=
                ExpectNameSaying([&] { return L"a property name after " + QuoteForMessage(property.name); });
        }
        if (!token_.IsSymbol(L'=')) {
            Fail(L"expected '=' after property name " + QuoteForMessage(property.name) + L" but found " +
                 token_.Found());
        }
        Advance();
        property.value = ParseValue(property.name, depth);
        return property;
    }

    // Chooses the value's kind from its first token alone. `propertyName` serves only the error
    // message.
    Value ParseValue(const std::wstring& propertyName, int depth) {
        Value value;
        value.line = token_.line;
        value.column = token_.column;
        switch (token_.kind) {
        case Token::Kind::Integer:
            value.kind = Value::Kind::Integer;
            value.integer = token_.integer;
            Advance();
            return value;
        case Token::Kind::Identifier:
            // Leaves the switch for the failure below, so "Name = end" reports a missing value and
            // does not store the word.
            if (IsReserved()) break;
            value.kind = Value::Kind::Identifier;
            value.text = std::move(token_.text);
            Advance();
            // A reference into another component: "Form1.Action1".
            while (token_.IsSymbol(L'.')) {
                Advance();
                value.text += L'.';
                value.text += ExpectNameSaying([&] { return L"a name after " + QuoteForMessage(value.text); });
            }
            return value;
        case Token::Kind::String:
            value.kind = Value::Kind::String;
            value.text = ParseString();
            return value;
        case Token::Kind::Symbol:
            if (token_.IsSymbol(L'[')) {
                value.kind = Value::Kind::Set;
                value.members = ParseSet();
                return value;
            }
            if (token_.IsSymbol(L'<')) {
                value.kind = Value::Kind::Collection;
                value.items = ParseCollection(depth);
                return value;
            }
            break;
        default: break;
        }
        // Every token that cannot start a value arrives here, including end of input, Invalid and
        // symbols other than '[' and '<'. Fail does not return, so no value is needed after it.
        Fail(L"expected a value for property " + QuoteForMessage(propertyName) + L" but found " + token_.Found());
    }

    std::wstring ParseString() {
        // Join in UTF-16 so that a surrogate pair split across pieces or #codes stays a pair.
        std::u16string units = std::move(token_.utf16);
        Advance();
        while (token_.IsSymbol(L'+')) {
            Advance();
            // A '+' promises another string, so a trailing one is an error. The next piece may
            // stand on a later line, because the lexer skips line breaks between tokens.
            if (token_.kind != Token::Kind::String) Fail(L"expected a string after '+' but found " + token_.Found());
            units += token_.utf16;
            Advance();
        }
        return WideFromUtf16(units);
    }

    // "[]" gives an empty list. After a comma a name is required, so "[a,]" fails on the ']'.
    // Members are kept in written order, duplicates included.
    std::vector<std::wstring> ParseSet() {
        int line = token_.line, column = token_.column;
        Advance();  // '['
        std::vector<std::wstring> members;
        if (token_.IsSymbol(L']')) {
            Advance();
            return members;
        }
        for (;;) {
            members.push_back(ExpectName(L"a set member name"));
            if (token_.IsSymbol(L']')) {
                Advance();
                return members;
            }
            if (!token_.IsSymbol(L',')) {
                Fail(L"expected ',' or ']' in the set opened at " + TextPlace(line, column) + L" but found " +
                     token_.Found());
            }
            Advance();
        }
    }

    // `depth` is the level of the object or item that owns the property. Items follow each other
    // without separators, and "<>" gives an empty list.
    std::vector<CollectionItem> ParseCollection(int depth) {
        int line = token_.line, column = token_.column;
        Advance();  // '<'
        std::vector<CollectionItem> items;
        for (;;) {
            if (token_.IsSymbol(L'>')) {
                Advance();
                return items;
            }
            if (!token_.IsKeyword("item")) {
                Fail(L"expected 'item' or '>' in the collection opened at " + TextPlace(line, column) + L" but found " +
                     token_.Found());
            }
            // Items count as levels like objects do: a collection in the root object has its items
            // at level 2, and a collection inside one of those has items at level 3.
            EnterLevel(depth + 1);
            CollectionItem item;
            item.line = token_.line;
            item.column = token_.column;
            Advance();
            // Items hold properties only, so a nested 'object' fails in the check below, as does
            // the end of input.
            while (!token_.IsKeyword("end")) {
                if (token_.kind != Token::Kind::Identifier || IsReserved()) {
                    Fail(L"expected a property or the 'end' of the item opened at " +
                         TextPlace(item.line, item.column) + L" but found " + token_.Found());
                }
                item.properties.push_back(ParseProperty(depth + 1));
            }
            Advance();  // 'end'
            items.push_back(std::move(item));
        }
    }

    // The lexer keeps a view of the text and no copy, so the text must outlive the parser.
    Lexer lexer_;
    Token token_;
};

}  // namespace

// The parser lives only for this call. The tree owns its strings, so it does not depend on `text`
// afterwards.
Object Parse(std::string_view text) { return Parser(text).ParseRoot(); }

}  // namespace ff::description
