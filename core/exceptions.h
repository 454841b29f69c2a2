// The failure types of the framework. Platform-free: the report that shows them lives above.
#pragma once

#include <memory>
#include <string>
#include <utility>

#if defined(_MSC_VER)
#include <intrin.h>  // _ReturnAddress
#endif

namespace ff {

// Base of every failure the framework reports in its error box. Anything thrown that does
// not derive from this is a "foreign" failure and gets the last-chance box instead, but
// for std::bad_alloc: that one is reported as EOutOfMemory.
class Exception {
public:
    explicit Exception(std::wstring message) : message_(std::move(message)), address_(CallerAddress()) {}
    virtual ~Exception() = default;

    const std::wstring& Message() const { return message_; }
    virtual const wchar_t* ClassName() const { return L"Exception"; }

    // Where the failure was raised, for the last-chance report (module and offset).
    const void* Address() const { return address_; }

    // An exception may wrap the one that caused it; the report shows the innermost message.
    const Exception* Inner() const { return inner_.get(); }
    template <class E>
    void SetInner(const E& inner) {
        inner_ = std::make_shared<E>(inner);
    }

private:
    // The compiler's own intrinsic: GCC's and clang's builtin, MSVC's (and clang-cl's) intrinsic.
    static const void* CallerAddress() {
#if defined(_MSC_VER)
        return _ReturnAddress();
#else
        return __builtin_return_address(0);
#endif
    }
    std::wstring message_;
    const void* address_;
    std::shared_ptr<const Exception> inner_;
};

#define FF_EXCEPTION_CLASS(Name, Base)                                  \
    class Name : public Base {                                          \
    public:                                                             \
        using Base::Base;                                               \
        const wchar_t* ClassName() const override { return L## #Name; } \
    };

// Silent failure: unwinds without any report.
FF_EXCEPTION_CLASS(EAbort, Exception)
FF_EXCEPTION_CLASS(EInvalidOperation, Exception)
FF_EXCEPTION_CLASS(EOutOfResources, Exception)
// An allocation that failed (std::bad_alloc), as the reports show it.
FF_EXCEPTION_CLASS(EOutOfMemory, Exception)
FF_EXCEPTION_CLASS(EResNotFound, Exception)
FF_EXCEPTION_CLASS(EConvertError, Exception)
// Malformed description text: carries the place where reading stopped.
class EParserError : public Exception {
public:
    EParserError(std::wstring message, int line, int column)
        : Exception(std::move(message)), line_(line), column_(column) {}
    const wchar_t* ClassName() const override { return L"EParserError"; }
    int Line() const { return line_; }
    int Column() const { return column_; }

private:
    int line_;
    int column_;
};
// Well-formed description that does not fit the classes it names.
FF_EXCEPTION_CLASS(EReadError, Exception)

#undef FF_EXCEPTION_CLASS

// The message of the out-of-memory failure.
inline constexpr wchar_t kOutOfMemoryMessage[] = L"Out of memory";

}  // namespace ff
