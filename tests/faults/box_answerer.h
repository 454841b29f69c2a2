// Answers every message box the thread shows, as a user pressing OK, and keeps what each
// one said. Its own look at a box is no part of the program: no failure point counts it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fffault {

struct AnsweredBox {
    std::wstring caption;
    std::wstring text;
};

class BoxAnswerer {
public:
    BoxAnswerer();
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    const std::vector<AnsweredBox>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l);
    static BoxAnswerer* current_;
    HHOOK hook_ = nullptr;
    std::vector<AnsweredBox> boxes_;
};

}  // namespace fffault
