/*
 * Redirects an imported function by walking the headers of the running executable's image in
 * memory and overwriting one address slot. Other modules have import tables of their own, so their
 * calls are not redirected.
 */
#include "tests/failure_points/import_table.h"

#include <windows.h>

#include <cstring>

namespace tests::failure_points {

void* ImportTable::Replace(const char* function, void* replacement) {
    // The handle is the address the image is loaded at; the offsets in its headers count from
    // there.
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress) return nullptr;
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); d->Name; ++d) {
        // The name table stays as linked; the address table holds what the loader bound.
        const DWORD names = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
        // Entry i of the name table describes slot i of the address table, so both pointers must
        // advance together.
        auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + names);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; name->u1.AddressOfData; ++name, ++slot) {
            // An import by ordinal holds a number instead of the offset of a name, so it cannot be
            // followed.
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD old = 0;
            // The slot may lie in a read-only page, where the write below would fault.
            if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old)) return nullptr;
            void* original = reinterpret_cast<void*>(slot->u1.Function);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
            return original;
        }
    }
    return nullptr;
}

}  // namespace tests::failure_points
