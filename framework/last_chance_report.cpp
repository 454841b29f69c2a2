/*
 * Turns the exception now being handled into a modal error box. The report rethrows it to sort it
 * by type, gathers class name, message and address, finds the module around that address, and
 * leaves the wording to LastChanceText.
 */
#include "framework/last_chance_report.h"

#include <windows.h>

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>

#include "core/exceptions.h"
#include "core/last_chance_text.h"
#include "framework/text.h"

namespace ff {

namespace {

std::wstring ForeignClassName() {
    // Null here means the exception in flight has no C++ type to name.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return L"unknown";
    int status = 0;
    // The demangled name is allocated with malloc, hence free as the deleter. If demangling fails,
    // the raw type name is reported.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                     &std::free);
    return Utf8ToWide(status == 0 && name ? name.get() : type->name());
}

}  // namespace

void ShowLastChanceReport() noexcept {
    try {
        std::wstring className = L"unknown";
        std::wstring message;
        const void* address = nullptr;
        try {
            // Needs a current exception: outside a catch block this bare throw would end the
            // process through std::terminate.
            throw;
        } catch (const EAbort&) {
            // The silent failure: it unwinds, and is never reported, here either.
            return;
        } catch (const Exception& e) {
            className = e.ClassName();
            message = e.Message();
            address = e.Address();
        } catch (const std::bad_alloc&) {
            // A temporary framework exception supplies the class name and text; the address stays
            // null.
            const EOutOfMemory mapped(kOutOfMemoryMessage);
            className = mapped.ClassName();
            message = mapped.Message();
        } catch (...) {
            // Outside the framework's family: the class is all we can tell.
            className = ForeignClassName();
        }

        HMODULE module = nullptr;
        // With no address, or one outside the loaded modules, the program's own module is named.
        // The lookup takes no reference, so nothing is released.
        if (!address ||
            !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<LPCWSTR>(address), &module))
            module = GetModuleHandleW(nullptr);
        std::wstring moduleName = ModuleFileName(module);
        // Without a separator, npos + 1 wraps to 0 and the whole name stays.
        moduleName = moduleName.substr(moduleName.find_last_of(L"\\/") + 1);
        // A module handle is its load address: 0x401234 in a module at 0x400000 gives 0x1234.
        const auto offset =
            address ? reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module) : 0;

        const std::wstring text = rules::LastChanceText(className, moduleName, offset, message);
        MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_TASKMODAL | MB_ICONERROR);
    } catch (...) {
    }
}

}  // namespace ff
