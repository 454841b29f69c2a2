// OLE on the calling thread for the owner's lifetime, released only if this object took it.
// As a member, it is released also when the owner's constructor fails after it.
#pragma once

#include <windows.h>

#include <ole2.h>

namespace ff {

class OleSession {
public:
    OleSession() noexcept : initialized_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleSession() {
        if (initialized_) OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

private:
    bool initialized_;
};

}  // namespace ff
