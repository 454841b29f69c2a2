/*
 * One macro list of system functions expands into ids, failure results, names and typed wrappers,
 * so the same index picks matching entries in every table. Installing defines the points, then
 * swaps each wrapper into the import table and keeps the function it replaced. From then on a call
 * through the table lands in its wrapper, which asks FailurePoints whether this call fails, and
 * either returns the listed failure or forwards to the kept function.
 */
#include "tests/failure_points/system_call_failures.h"

#include <windows.h>

#include <cstdint>
#include <type_traits>

#include "tests/failure_points/import_table.h"

namespace tests::failure_points {

namespace {

// Each counted function with its documented failure value and the last error it sets
// then. RegGetValueW returns its error instead; GDI functions set none of their own.
#define FF_SYSTEM_CALLS(X)                                \
    /* windows */                                         \
    X(CreateWindowExW, 0, ERROR_NOT_ENOUGH_MEMORY)        \
    X(SetWindowPos, 0, ERROR_NOT_ENOUGH_MEMORY)           \
    X(SetWindowTextW, 0, ERROR_NOT_ENOUGH_MEMORY)         \
    X(EnumThreadWindows, 0, ERROR_NOT_ENOUGH_MEMORY)      \
    X(SetFocus, 0, ERROR_ACCESS_DENIED)                   \
    X(SetActiveWindow, 0, ERROR_ACCESS_DENIED)            \
    X(SetForegroundWindow, 0, ERROR_ACCESS_DENIED)        \
    /* window classes */                                  \
    X(RegisterClassExW, 0, ERROR_NOT_ENOUGH_MEMORY)       \
    /* fonts */                                           \
    X(CreateFontIndirectW, 0, ERROR_NOT_ENOUGH_MEMORY)    \
    X(RegGetValueW, ERROR_OUTOFMEMORY, ERROR_OUTOFMEMORY) \
    /* drawing surfaces */                                \
    X(GetDC, 0, ERROR_NOT_ENOUGH_MEMORY)                  \
    X(CreateCompatibleDC, 0, ERROR_NOT_ENOUGH_MEMORY)     \
    X(SelectObject, 0, ERROR_INVALID_PARAMETER)           \
    X(GetTextExtentPoint32W, 0, ERROR_INVALID_PARAMETER)  \
    X(GetTextMetricsW, 0, ERROR_INVALID_PARAMETER)        \
    X(DrawTextW, 0, ERROR_INVALID_PARAMETER)              \
    /* bitmaps */                                         \
    X(LoadBitmapW, 0, ERROR_NOT_ENOUGH_MEMORY)            \
    X(GetObjectW, 0, ERROR_INVALID_PARAMETER)             \
    /* icons and cursors */                               \
    X(LoadIconW, 0, ERROR_NOT_ENOUGH_MEMORY)              \
    X(LoadCursorW, 0, ERROR_NOT_ENOUGH_MEMORY)            \
    /* resources */                                       \
    X(FindResourceW, 0, ERROR_RESOURCE_NAME_NOT_FOUND)    \
    X(LoadResource, 0, ERROR_NOT_ENOUGH_MEMORY)           \
    X(LockResource, 0, ERROR_NOT_ENOUGH_MEMORY)           \
    X(SizeofResource, 0, ERROR_RESOURCE_DATA_NOT_FOUND)   \
    /* message boxes */                                   \
    X(MessageBoxW, 0, ERROR_NOT_ENOUGH_MEMORY)

// Ids count from 0 in list order: CreateWindowExW is 0, MessageBoxW is 24, and kFunctionCount is
// 25, which is also the index of "alloc" in kNames.
enum Function : int {
#define FF_ID(name, failure, error) k##name,
    FF_SYSTEM_CALLS(FF_ID)
#undef FF_ID
        kFunctionCount
};

struct Failure {
    long long value;
    DWORD error;
};

const Failure kFailures[] = {
#define FF_FAILURE(name, failure, error) {static_cast<long long>(failure), static_cast<DWORD>(error)},
    FF_SYSTEM_CALLS(FF_FAILURE)
#undef FF_FAILURE
};

// The point names: the functions, then the allocation hook's.
const char* const kNames[] = {
#define FF_NAME(name, failure, error) #name,
    FF_SYSTEM_CALLS(FF_NAME)
#undef FF_NAME
        "alloc",
};

// Filled by Install; an entry that stays null marks a function the executable does not import.
void* g_real[kFunctionCount] = {};

// Turns the stored number into the function's own return type: 0 becomes a null handle or FALSE.
// Pointers need the branch of their own, since static_cast from an integer to a pointer does not
// compile.
template <class R>
R FailureValue(long long value) {
    if constexpr (std::is_pointer_v<R>)
        return reinterpret_cast<R>(static_cast<std::intptr_t>(value));
    else
        return static_cast<R>(value);
}

template <Function Id, class Fn>
struct Wrapper;

template <Function Id, class R, class... A>
struct Wrapper<Id, R (*)(A...)> {
    static R WINAPI Call(A... args) {
        // True means this call must fail, so the real function never runs and has no side effects.
        if (FailurePoints::Pass(Id)) {
            SetLastError(kFailures[Id].error);
            return FailureValue<R>(kFailures[Id].value);
        }
        // Pass has already run, so nothing here disturbs the last error the real function leaves
        // for the caller.
        return reinterpret_cast<R (*)(A...)>(g_real[Id])(args...);
    }
};

void* const kWrappers[] = {
#define FF_WRAPPER(name, failure, error) reinterpret_cast<void*>(&Wrapper<k##name, decltype(&::name)>::Call),
    FF_SYSTEM_CALLS(FF_WRAPPER)
#undef FF_WRAPPER
};

#undef FF_SYSTEM_CALLS

}  // namespace

int SystemCallFailures::Install() {
    // The static initialiser runs once, even with several callers; patching again could record a
    // wrapper as its own real function.
    static const int patched = [] {
        // The extra point is "alloc". Points are defined before patching, because a wrapper may be
        // called as soon as it is in its slot.
        FailurePoints::Define(kNames, kFunctionCount + 1);
        int imported = 0;
        for (int id = 0; id < kFunctionCount; ++id)
            if ((g_real[id] = ImportTable::Replace(kNames[id], kWrappers[id]))) ++imported;
        return imported;
    }();
    return patched;
}

int SystemCallFailures::FunctionCount() { return kFunctionCount; }

// The range check comes before the lookup: the allocation point, 25, lies one past the end of
// g_real and gives false.
bool SystemCallFailures::Imported(PointId point) { return point >= 0 && point < kFunctionCount && g_real[point]; }

}  // namespace tests::failure_points
