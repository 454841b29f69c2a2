#include "framework/base/last_chance_report.h"

#include <windows.h>

// The C++ ABI of GCC and clang (Itanium) tells the type of any exception being handled, even
// one not derived from std::exception; MSVC's has no such call.
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define FF_HAS_CXXABI 1
#else
#define FF_HAS_CXXABI 0
#endif

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/exceptions.h"
#include "core/rules/last_chance_text.h"
#include "framework/base/text.h"

namespace ff {

namespace {

#if FF_HAS_CXXABI
std::wstring ForeignClassName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return L"unknown";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                     &std::free);
    return Utf8ToWide(status == 0 && name ? name.get() : type->name());
}
#else
// MSVC's type names are readable already, but start with the kind of type ("class
// std::runtime_error"); the report names the class as the other compilers' demangler does.
std::string_view WithoutTypeKeyword(std::string_view name) {
    for (const std::string_view keyword : {"class ", "struct ", "union ", "enum "})
        if (name.substr(0, keyword.size()) == keyword) return name.substr(keyword.size());
    return name;
}

// Without the ABI's call, the class is known for the standard library's family (whose base
// has a virtual table, so typeid gives the dynamic type); for anything else it is unknown.
std::wstring ForeignClassName() {
    try {
        throw;
    } catch (const std::exception& e) {
        return Utf8ToWide(WithoutTypeKeyword(typeid(e).name()));
    } catch (...) {
        return L"unknown";
    }
}
#endif

}  // namespace

void ShowLastChanceReport() noexcept {
    try {
        std::wstring className = L"unknown";
        std::wstring message;
        const void* address = nullptr;
        try {
            throw;
        } catch (const EAbort&) {
            // The silent failure: it unwinds, and is never reported, here either.
            return;
        } catch (const Exception& e) {
            className = e.ClassName();
            message = e.Message();
            address = e.Address();
        } catch (const std::bad_alloc&) {
            const EOutOfMemory mapped(kOutOfMemoryMessage);
            className = mapped.ClassName();
            message = mapped.Message();
        } catch (...) {
            // Outside the framework's family: the class is all we can tell.
            className = ForeignClassName();
        }

        HMODULE module = nullptr;
        if (!address ||
            !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<LPCWSTR>(address), &module))
            module = GetModuleHandleW(nullptr);
        std::wstring moduleName = ModuleFileName(module);
        moduleName = moduleName.substr(moduleName.find_last_of(L"\\/") + 1);
        const auto offset =
            address ? reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module) : 0;

        const std::wstring text = rules::LastChanceText(className, moduleName, offset, message);
        MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_TASKMODAL | MB_ICONERROR);
    } catch (...) {
    }
}

}  // namespace ff
