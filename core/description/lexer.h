// Splits description text into tokens for the parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ff::description {

struct Token {
    enum class Kind {
        EndOfInput,
        Identifier,  // letters, digits, underscore; keywords (object, end, item) included
        Integer,     // decimal with optional '-', or $hex; always within int32
        String,      // adjacent quoted pieces and #codes, already joined
        Symbol,      // one of = : . , [ ] < > +
        Invalid,     // something no token starts with; `invalid` says what it is
    };

    Kind kind = Kind::EndOfInput;
    std::wstring text;         // Identifier as written, Symbol character, Integer as written
    std::int64_t integer = 0;  // Integer
    std::u16string utf16;      // String, as UTF-16 code units (#codes are code units)
    std::wstring invalid;      // Invalid: what stands there, as a message names it
    int line = 1;
    int column = 1;

    // How an error message names this token. Made only when a message is written: a
    // description that reads cleanly builds no message text at all.
    std::wstring Found() const;
    bool IsSymbol(wchar_t c) const { return kind == Kind::Symbol && text.size() == 1 && text[0] == c; }
    // Keywords compare ASCII case-insensitively, like the names in the format do.
    bool IsKeyword(std::string_view keyword) const;
};

class Lexer {
public:
    // Throws EParserError when the text is larger than a line/column counter can address.
    explicit Lexer(std::string_view text);

    // Scans the next token. Malformed strings, character codes and out-of-range integers
    // throw EParserError; a character that starts no token comes back as Kind::Invalid so
    // the parser can say what it expected there.
    Token Next();

private:
    void SkipWhitespace();
    Token ScanIdentifier();
    Token ScanNumber();
    Token ScanString();
    Token ScanInvalid();
    void ScanQuoted(std::u16string& out);
    void ScanCharCode(std::u16string& out);

    // Advances over one byte that is not a line break (column + 1).
    void Advance() {
        ++pos_;
        ++column_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    unsigned char Peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : 0;
    }
    [[noreturn]] void Fail(int line, int column, const std::wstring& what) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

// Prefixes "Line N, column M: " and throws EParserError at that place.
[[noreturn]] void ThrowParserError(int line, int column, const std::wstring& what);

// Text as an error message shows it: quoted and cut short when long.
std::wstring QuoteForMessage(std::wstring_view text);

// Converts UTF-16 code units to the platform's wide string: unchanged where wchar_t is
// 16-bit, surrogate pairs joined into code points where it is 32-bit.
std::wstring WideFromUtf16(const std::u16string& units);

}  // namespace ff::description
