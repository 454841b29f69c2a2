/*
 * Turns description text into tokens, one for each call of Next(). Next() skips whitespace, then
 * picks a scanner from the first byte, and the scanners share one cursor: pos_ counts bytes, while
 * line_ and column_ follow along for messages. A character that starts no token, or a misspelt
 * number, comes back as an Invalid token, while broken strings, bad character codes and
 * out-of-range integers throw through ThrowParserError. String contents are gathered as UTF-16
 * units and become a wide string only when WideFromUtf16 is called on them.
 */
#include "core/description/lexer.h"

#include <climits>

#include "core/description/words.h"
#include "core/exceptions.h"

namespace ff::description {

namespace {

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c); }
// Returns -1 for anything but a hex digit, which ScanNumber takes as the sign of a malformed
// number.
int HexValue(unsigned char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Widens byte by byte without decoding, so it suits only ASCII; the scanners pass it words,
// numbers and '#' codes, which hold nothing else.
std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Fills a fixed width from the right, keeping leading zeros: Hex(0x1F, 4) gives "001F". Digits
// that do not fit the width would be dropped, so callers choose it from the size of the value.
std::wstring Hex(unsigned value, int digits) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out(static_cast<std::size_t>(digits), L'0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

// Decodes one UTF-8 sequence at the start of `s` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF). Returns its length, 0 when malformed.
std::size_t DecodeUtf8(std::string_view s, char32_t& cp) {
    // Reads 0 past the end. No continuation range contains 0, so a sequence cut off by the end of
    // the text counts as malformed.
    auto byte = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        unsigned b = byte(i);
        return i < s.size() && b >= lo && b <= hi;
    };
    unsigned b0 = byte(0);
    if (s.empty()) return 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. Example:
    // C3 A9 gives (3 << 6) | 0x29 = U+00E9.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (!cont(1)) return 0;
        cp = ((b0 & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        // The second byte has a narrower range after two lead bytes: E0 below A0 would be an
        // overlong form of something under U+0800, and ED above 9F would land in the surrogates
        // from U+D800.
        unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
        unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
        if (!cont(1, lo, hi) || !cont(2)) return 0;
        cp = ((b0 & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        // Likewise, F0 below 90 would encode something under U+10000, and F4 above 8F would go
        // past U+10FFFF.
        unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
        unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
        if (!cont(1, lo, hi) || !cont(2) || !cont(3)) return 0;
        cp = ((b0 & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
        return 4;
    }
    return 0;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Above U+FFFF the value is split into two 10-bit halves. U+1F600 leaves 0xF600, whose
        // halves 0x3D and 0x200 give the pair D83D DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Names whatever stands at the start of `rest` for a "but found ..." message.
std::wstring DescribeCharAt(std::string_view rest) {
    if (rest.empty()) return L"end of input";
    unsigned char c = static_cast<unsigned char>(rest[0]);
    // Line breaks and NUL are tested before the general control range, which would otherwise
    // swallow them and name them by number.
    if (c == '\n' || c == '\r') return L"end of line";
    if (c == 0) return L"a NUL byte";
    if (c < 0x20 || c == 0x7F) return L"control character U+" + Hex(c, 4);
    if (c < 0x80) return std::wstring(L"'") + static_cast<wchar_t>(c) + L"'";
    char32_t cp = 0;
    if (DecodeUtf8(rest, cp) == 0) return L"invalid UTF-8 byte 0x" + Hex(c, 2);
    return L"character U+" + Hex(static_cast<unsigned>(cp), cp > 0xFFFF ? 6 : 4);
}

}  // namespace

[[noreturn]] void ThrowParserError(int line, int column, const std::wstring& what) {
    // The message begins with the place, so its first letter is a capital.
    std::wstring place = TextPlace(line, column);
    // TextPlace starts with "line", so replacing one letter is enough. If that wording changes,
    // this assignment has to change with it.
    place[0] = L'L';
    throw EParserError(place + L": " + what, line, column);
}

std::wstring QuoteForMessage(std::wstring_view text) { return L"'" + ShortenForMessage(text) + L"'"; }

std::wstring WideFromUtf16(const std::u16string& units) {
    std::wstring out;
    out.reserve(units.size());
    if constexpr (sizeof(wchar_t) == 2) {
        for (char16_t u : units) out.push_back(static_cast<wchar_t>(u));
    } else {
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t u = units[i];
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF) {
                // The reverse of AppendUtf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // U+1F600. The extra ++i steps over the low half, which would otherwise be written
                // a second time.
                u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
                ++i;
            }
            // A lone surrogate from a #code stays as it is: the text said so.
            out.push_back(static_cast<wchar_t>(u));
        }
    }
    return out;
}

// Only the token's own letters are folded to lower case, so `keyword` must be passed in lower case
// or it can never match. Strings and symbols do not match whatever their text.
bool Token::IsKeyword(std::string_view keyword) const {
    if (kind != Kind::Identifier || text.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        wchar_t c = text[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != static_cast<wchar_t>(keyword[i])) return false;
    }
    return true;
}

Lexer::Lexer(std::string_view text) : text_(text) {
    // Line and column are ints; refuse text whose positions they could not hold.
    if (text.size() >= static_cast<std::size_t>(INT_MAX)) {
        ThrowParserError(1, 1, L"description too large: expected less than 2 GiB of text");
    }
}

void Lexer::Fail(int line, int column, const std::wstring& what) const { ThrowParserError(line, column, what); }

// The only place that changes line_. This works because no token spans a line break: ScanQuoted
// refuses one inside a string, and the other scanners stop before it.
void Lexer::SkipWhitespace() {
    while (!AtEnd()) {
        unsigned char c = Peek();
        if (c == ' ' || c == '\t') {
            Advance();
        } else if (c == '\n' || c == '\r') {
            ++pos_;
            // CR LF counts as one line break, and a lone CR or a lone LF counts as one too.
            if (c == '\r' && Peek() == '\n' && !AtEnd()) ++pos_;
            ++line_;
            column_ = 1;
        } else {
            break;
        }
    }
}

// An Invalid token already carries a finished phrase, so it is returned as it is; words, integers
// and symbols are quoted as written and shortened when long.
std::wstring Token::Found() const {
    switch (kind) {
    case Kind::EndOfInput: return L"end of input";
    case Kind::String: return L"a string";
    case Kind::Invalid: return invalid;
    case Kind::Identifier:
    case Kind::Integer:
    case Kind::Symbol: break;
    }
    return QuoteForMessage(text);
}

Token Lexer::Next() {
    SkipWhitespace();
    if (AtEnd()) {
        Token t;
        t.kind = Token::Kind::EndOfInput;
        t.line = line_;
        t.column = column_;
        return t;
    }
    unsigned char c = Peek();
    if (IsLetter(c)) return ScanIdentifier();
    // A '-' belongs to a number only when a digit or '$' follows directly. Otherwise it matches no
    // case below and ends in ScanInvalid, so "- 5" is not an integer.
    if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) return ScanNumber();
    if (c == '\'' || c == '#') return ScanString();
    switch (c) {
    case '=':
    case ':':
    case '.':
    case ',':
    case '[':
    case ']':
    case '<':
    case '>':
    case '+': {
        Token t;
        t.kind = Token::Kind::Symbol;
        t.text = std::wstring(1, static_cast<wchar_t>(c));
        t.line = line_;
        t.column = column_;
        Advance();
        return t;
    }
    default: return ScanInvalid();
    }
}

Token Lexer::ScanIdentifier() {
    Token t;
    t.kind = Token::Kind::Identifier;
    t.line = line_;
    t.column = column_;
    std::size_t start = pos_;
    while (!AtEnd() && IsWordChar(Peek())) Advance();
    t.text = Widen(text_.substr(start, pos_ - start));
    return t;
}

// Accepts an optional '-', then an optional '$' for hex, then digits: "-$1F" gives -31. The
// position is taken before the sign, so errors point at the start of the number.
Token Lexer::ScanNumber() {
    Token t;
    t.line = line_;
    t.column = column_;
    std::size_t start = pos_;
    bool negative = Peek() == '-';
    if (negative) Advance();
    bool hex = Peek() == '$';
    if (hex) Advance();
    std::size_t digitsStart = pos_;
    // Take the whole word so that "12ab" is reported as one bad token, not 12 then "ab".
    while (!AtEnd() && IsWordChar(Peek())) Advance();
    std::string_view raw = text_.substr(start, pos_ - start);
    std::string_view digits = text_.substr(digitsStart, pos_ - digitsStart);
    t.text = Widen(raw);

    // False at once for "$" or "-$", where no digit follows the prefix.
    bool valid = !digits.empty();
    std::uint64_t magnitude = 0;
    constexpr std::uint64_t kCap = 0x100000000ull;  // anything past this is out of range anyway
    for (unsigned char d : digits) {
        int v = hex ? HexValue(d) : (IsDigit(d) ? d - '0' : -1);
        if (v < 0) {
            valid = false;
            break;
        }
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(v);
        // Capping on each step keeps the 64-bit product from overflowing however many digits
        // follow, since the cap times 16 still fits. A capped value stays above both limits below,
        // so it is still rejected.
        if (magnitude > kCap) magnitude = kCap;
    }
    if (!valid) {
        // A malformed number ("12ab", "$") is named as written.
        t.kind = Token::Kind::Invalid;
        t.invalid = QuoteForMessage(t.text);
        return t;
    }
    // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is not. Hex
    // is held to the same limits: $FFFFFFFF is out of range, not -1.
    std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (magnitude > limit) {
        Fail(t.line, t.column,
             L"integer " + QuoteForMessage(t.text) +
                 L" is out of range: expected a value from -2147483648 to 2147483647");
    }
    t.kind = Token::Kind::Integer;
    t.integer = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return t;
}

// Joins pieces that touch into one token: 'It'#39's' becomes "It's". Whitespace ends the token;
// pieces apart from each other need a '+', which the parser handles.
Token Lexer::ScanString() {
    Token t;
    t.kind = Token::Kind::String;
    t.line = line_;
    t.column = column_;
    while (!AtEnd() && (Peek() == '\'' || Peek() == '#')) {
        if (Peek() == '\'')
            ScanQuoted(t.utf16);
        else
            ScanCharCode(t.utf16);
    }
    return t;
}

void Lexer::ScanQuoted(std::u16string& out) {
    int startLine = line_, startColumn = column_;
    Advance();  // opening quote
    for (;;) {
        // A string must close on the line where it opens. The error is placed where the text
        // stopped, and its message also gives the opening quote's position.
        if (AtEnd() || Peek() == '\n' || Peek() == '\r' || Peek() == 0) {
            Fail(line_, column_,
                 L"unterminated string (opened at " + TextPlace(startLine, startColumn) +
                     L"): expected a closing quote but found " + DescribeCharAt(text_.substr(pos_)));
        }
        unsigned char c = Peek();
        if (c == '\'') {
            Advance();
            // A quote directly after a quote stands for one literal quote, so 'a''b' yields a'b. A
            // single one closes the string.
            if (Peek() != '\'' || AtEnd()) return;
            out.push_back(u'\'');
            Advance();
            continue;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            Advance();
            continue;
        }
        char32_t cp = 0;
        std::size_t length = DecodeUtf8(text_.substr(pos_), cp);
        if (length == 0) {
            Fail(line_, column_,
                 L"invalid UTF-8 in string: expected a UTF-8 encoded character but found byte 0x" + Hex(c, 2));
        }
        AppendUtf16(out, cp);
        // The cursor moves by the bytes of the character but the column by one, so columns count
        // characters, not bytes.
        pos_ += length;
        ++column_;
    }
}

void Lexer::ScanCharCode(std::u16string& out) {
    int startLine = line_, startColumn = column_;
    std::size_t start = pos_;
    Advance();  // '#'
    // Only decimal codes are accepted; "#$41" fails here.
    if (!IsDigit(Peek()) || AtEnd()) {
        Fail(
            line_, column_,
            L"bad character code: expected a decimal number after '#' but found " + DescribeCharAt(text_.substr(pos_)));
    }
    std::uint32_t value = 0;
    while (!AtEnd() && IsDigit(Peek())) {
        // Stops adding once the value is past the limit, so it peaks at 655359 and cannot
        // overflow. The loop still consumes the remaining digits so that the error quotes the
        // whole code.
        if (value <= 0xFFFF) value = value * 10 + (Peek() - '0');
        Advance();
    }
    if (value > 0xFFFF) {
        Fail(startLine, startColumn,
             L"character code " + QuoteForMessage(Widen(text_.substr(start, pos_ - start))) +
                 L" is out of range: expected a number from 0 to 65535");
    }
    // Stored as one UTF-16 unit without checking for surrogates, so a character above U+FFFF is
    // written as two codes, for example #55357#56832 for U+1F600.
    out.push_back(static_cast<char16_t>(value));
}

Token Lexer::ScanInvalid() {
    Token t;
    t.kind = Token::Kind::Invalid;
    t.line = line_;
    t.column = column_;
    t.invalid = DescribeCharAt(text_.substr(pos_));
    // Step over it so a caller that keeps reading still moves forward.
    char32_t cp = 0;
    std::size_t length = DecodeUtf8(text_.substr(pos_), cp);
    // A well-formed character is skipped whole, so it yields one Invalid token and not one for
    // each byte. A malformed byte is skipped alone.
    pos_ += length == 0 ? 1 : length;
    ++column_;
    return t;
}

}  // namespace ff::description
