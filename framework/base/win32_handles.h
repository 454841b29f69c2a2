// Owners for the Win32 handles the framework creates, so every exit path releases them.
#pragma once

#include <windows.h>

#include <utility>

#include "core/exceptions.h"

namespace ff {

template <class Handle, class Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, Handle{})) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, Handle{});
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return h_; }
    explicit operator bool() const { return h_ != Handle{}; }
    Handle release() { return std::exchange(h_, Handle{}); }
    void reset(Handle h = Handle{}) {
        if (h_) Traits::Close(h_);
        h_ = h;
    }

private:
    Handle h_{};
};

struct GdiObjectTraits {
    static void Close(HGDIOBJ h) { DeleteObject(h); }
};

using UniqueFont = UniqueHandle<HFONT, GdiObjectTraits>;
using UniqueBitmap = UniqueHandle<HBITMAP, GdiObjectTraits>;
using UniqueBrush = UniqueHandle<HBRUSH, GdiObjectTraits>;

struct KernelHandleTraits {
    static void Close(HANDLE h) { CloseHandle(h); }
};

// Files, pipes, mappings, snapshots, processes and threads.
using UniqueKernelHandle = UniqueHandle<HANDLE, KernelHandleTraits>;

// The owner of a handle from a function that fails with INVALID_HANDLE_VALUE, not null
// (CreateFile, CreateToolhelp32Snapshot): the owner is then empty.
inline UniqueKernelHandle OwnKernelHandle(HANDLE h) {
    return UniqueKernelHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// A window's (or the screen's) drawing surface for the duration of a scope.
class WindowDC {
public:
    explicit WindowDC(HWND wnd) : wnd_(wnd), dc_(GetDC(wnd)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(wnd_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND wnd_;
    HDC dc_;
};

// Selects a GDI object into a DC and puts the previous one back at scope end. A selection
// the system refuses fails with EOutOfResources: whatever the caller measures or draws next
// would otherwise use the surface's own object, and report success.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? SelectObject(dc, obj) : nullptr) {
        if (obj && !old_) throw EOutOfResources(L"Cannot select a drawing object: out of system resources");
    }
    ~SelectedObject() {
        if (old_) SelectObject(dc_, old_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace ff
