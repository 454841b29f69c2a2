// An owner for kernel handles (files, pipes, processes), on the framework's UniqueHandle.
#pragma once

#include <windows.h>

#include "framework/win32_handles.h"

namespace ffheaptest {

struct KernelHandleTraits {
    static void Close(HANDLE h) { CloseHandle(h); }
};
using UniqueKernelHandle = ff::UniqueHandle<HANDLE, KernelHandleTraits>;

}  // namespace ffheaptest
