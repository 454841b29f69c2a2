#include "tests/support/window_oracle.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "core/description/parser.h"
#include "harness/drive/narrow.h"
#include "tests/support/expected_window.h"
#include "tests/support/input.h"
#include "tests/support/paint_probe.h"
#include "tests/support/reader_form.h"

namespace tests {

namespace {

using harness::drive::Narrow;

std::string Hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", v);
    return buf;
}

std::wstring Upper(std::wstring s) {
    for (wchar_t& ch : s) ch = static_cast<wchar_t>(towupper(ch));
    return s;
}

std::wstring TextOf(HWND wnd) {
    const auto length = static_cast<int>(SendMessageW(wnd, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(
        SendMessageW(wnd, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::wstring ClassOf(HWND wnd) {
    wchar_t name[256] = {};
    GetClassNameW(wnd, name, 256);
    return name;
}

RECT InParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> list;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) list.push_back(h);
    return list;
}

// The colour the form's background is erased with, read back from a pixel.
std::optional<COLORREF> Background(HWND form) {
    RECT client{};
    GetClientRect(form, &client);
    if (client.right < 2 || client.bottom < 2) return std::nullopt;
    return ErasedColourAt(form, {1, 1});
}

class Judge {
public:
    Judge(const ExpectedForm& form, HWND root, OracleStage stage) : form_(form), root_(root), stage_(stage) {}

    std::vector<std::string> Run() {
        for (const std::string& u : form_.unjudged) Add("cannot judge " + u);
        if (!IsWindow(root_)) {
            Add(Name(form_.window) + ": no window");
            return std::move(out_);
        }
        windows_[Upper(form_.window.name)] = root_;
        expected_[Upper(form_.window.name)] = &form_.window;
        Match(form_.window, root_);
        ExpectLinks(form_.window);
        CheckForm();
        CheckChildren(form_.window, root_);
        if (stage_ == OracleStage::kShown) {
            CheckFirstFocus();
            ClickCheckBoxes(form_.window);
        }
        return std::move(out_);
    }

private:
    void Add(std::string line) { out_.push_back(std::move(line)); }
    static std::string Name(const ExpectedControl& c) { return Narrow(c.name); }

    void Expect(const ExpectedControl& c, const std::string& what, long long seen, long long wanted) {
        if (seen != wanted)
            Add(Name(c) + ": " + what + " is " + std::to_string(seen) + ", the description wants " +
                std::to_string(wanted));
    }
    void ExpectFlag(const ExpectedControl& c, const char* flag, bool seen, bool wanted) {
        if (seen != wanted) Add(Name(c) + ": " + flag + (seen ? " is set" : " is missing"));
    }
    void ExpectColor(const ExpectedControl& c, const std::string& what, COLORREF seen, COLORREF wanted) {
        if (seen != wanted)
            Add(Name(c) + ": " + what + " is $" + Hex(seen) + ", the description wants $" + Hex(wanted));
    }

    // Pairs each object with a child window of its parent of its class: the pairs that
    // agree most (the text shown, then the place, then whether it holds child windows as
    // the object holds objects) are made first, ties in creation and window order.
    void Match(const ExpectedControl& parent, HWND parentWnd) {
        const std::vector<HWND> windows = ChildWindows(parentWnd);
        struct Pair {
            int score;
            size_t object, window;
        };
        std::vector<Pair> pairs;
        for (size_t o = 0; o < parent.children.size(); ++o) {
            const ExpectedControl& c = parent.children[o];
            expected_[Upper(c.name)] = &c;
            for (size_t w = 0; w < windows.size(); ++w) {
                if (_wcsicmp(ClassOf(windows[w]).c_str(), c.className.c_str()) != 0) continue;
                const RECT r = InParent(windows[w]);
                const bool holds = GetWindow(windows[w], GW_CHILD) != nullptr;
                pairs.push_back({(TextOf(windows[w]) == c.text ? 4 : 0) + (r.left == c.left && r.top == c.top ? 2 : 0) +
                                     (holds == !c.children.empty() ? 1 : 0),
                                 o, w});
            }
        }
        std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.score > b.score; });
        std::vector<bool> objectTaken(parent.children.size()), windowTaken(windows.size());
        for (const Pair& p : pairs) {
            if (objectTaken[p.object] || windowTaken[p.window]) continue;
            objectTaken[p.object] = windowTaken[p.window] = true;
            windows_[Upper(parent.children[p.object].name)] = windows[p.window];
        }
        for (const ExpectedControl& c : parent.children)
            if (HWND w = WindowOf(c)) Match(c, w);
        for (size_t w = 0; w < windows.size(); ++w)
            if (!windowTaken[w])
                Add(Name(parent) + ": a child window of class " + Narrow(ClassOf(windows[w])) + " \"" +
                    Narrow(TextOf(windows[w])) + "\" that no object of the description gives");
    }

    HWND WindowOf(const ExpectedControl& c) const {
        auto it = windows_.find(Upper(c.name));
        return it == windows_.end() ? nullptr : it->second;
    }

    // The enabled state each linked control must have, from the last stored list of each
    // check box that links it (read from its window when it has one).
    void ExpectLinks(const ExpectedControl& parent) {
        for (const ExpectedControl& c : parent.children) {
            ExpectLinksOf(c);
            ExpectLinks(c);
        }
    }
    void ExpectLinksOf(const ExpectedControl& box) {
        if (box.kind != ControlKind::kCheckBox) return;
        HWND w = WindowOf(box);
        const bool checked = w ? SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED : box.state == 1;
        const bool enabled = w ? IsWindowEnabled(w) != FALSE : box.enabled;
        std::map<std::wstring, bool> last;  // within one list the last item decides
        for (const ExpectedLink& link : box.links)
            if (!link.control.empty()) last[Upper(link.control)] = LinkedControlEnabled(checked, enabled, link.options);
        for (const auto& [target, value] : last) linkWants_[target].push_back(value);
    }

    bool WantsEnabled(const ExpectedControl& c, bool seen) const {
        auto it = linkWants_.find(Upper(c.name));
        if (it == linkWants_.end()) return c.enabled;
        // Linked by several check boxes, the one evaluated last decides: any of them will do.
        return std::find(it->second.begin(), it->second.end(), seen) != it->second.end() ? seen : it->second.back();
    }

    // Where a new overlapped window asked for at (x, y) with this size is put by the system
    // (which here does not cascade them): a probe window of its own, made and destroyed.
    static RECT SystemDefault(int x, int y, int width, int height) {
        HWND probe = CreateWindowExW(0, L"STATIC", nullptr, WS_OVERLAPPEDWINDOW, x, y, width, height, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        RECT r{};
        GetWindowRect(probe, &r);
        DestroyWindow(probe);
        return r;
    }

    // Where the main window of this outer size belongs by its Position. A centred window
    // keeps its top-left corner on the screen; a main window has no main form or owner
    // form but itself, so those two centre it on the screen as well.
    POINT ExpectedPlace(const ExpectedControl& f, int width, int height) const {
        auto centred = [](int origin, int extent, int size) { return origin + std::max(0, (extent - size) / 2); };
        switch (form_.position) {
        case 0:  // poDesigned
        case 3:  // poDefaultSizeOnly
            return {f.left, f.top};
        case 1: {  // poDefault
            const RECT r = SystemDefault(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
            return {r.left, r.top};
        }
        case 2: {  // poDefaultPosOnly
            const RECT r = SystemDefault(CW_USEDEFAULT, CW_USEDEFAULT, width, height);
            return {r.left, r.top};
        }
        case 5:  // poDesktopCenter: the whole desktop, every monitor
            return {centred(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN), width),
                    centred(GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), height)};
        default:  // poScreenCenter, poMainFormCenter, poOwnerFormCenter: the primary screen
            return {centred(0, GetSystemMetrics(SM_CXSCREEN), width),
                    centred(0, GetSystemMetrics(SM_CYSCREEN), height)};
        }
    }

    void CheckForm() {
        const ExpectedControl& f = form_.window;
        const LONG style = GetWindowLongW(root_, GWL_STYLE);
        for (auto [bit, name] : {std::pair{WS_CAPTION, "WS_CAPTION"}, std::pair{WS_THICKFRAME, "WS_THICKFRAME"},
                                 std::pair{WS_SYSMENU, "WS_SYSMENU"}, std::pair{WS_MINIMIZEBOX, "WS_MINIMIZEBOX"},
                                 std::pair{WS_MAXIMIZEBOX, "WS_MAXIMIZEBOX"}})
            ExpectFlag(f, name, (style & bit) == static_cast<LONG>(bit), true);
        ExpectFlag(f, "WS_CHILD", style & WS_CHILD, false);
        ExpectFlag(f, "WS_DISABLED", style & WS_DISABLED, WantsEnabled(f, !(style & WS_DISABLED)) == false);
        const bool visible = IsWindowVisible(root_);
        if (stage_ == OracleStage::kConstructed)
            ExpectFlag(f, "WS_VISIBLE", visible, f.visible);
        else
            ExpectFlag(f, "WS_VISIBLE", visible, true);
        if (TextOf(root_) != f.text)
            Add(Name(f) + ": the title is \"" + Narrow(TextOf(root_)) + "\", the description wants \"" +
                Narrow(f.text) + "\"");

        const bool iconic = IsIconic(root_), zoomed = IsZoomed(root_);
        if (stage_ == OracleStage::kShown) {
            ExpectFlag(f, "minimized", iconic, form_.windowState == 1);
            ExpectFlag(f, "maximized", zoomed, form_.windowState == 2);
        }
        if (!iconic && !zoomed) {
            RECT client{}, outer{};
            GetClientRect(root_, &client);
            GetWindowRect(root_, &outer);
            // The system keeps a top-level window within its smallest and largest tracking size.
            const int frameW = (outer.right - outer.left) - client.right,
                      frameH = (outer.bottom - outer.top) - client.bottom;
            auto within = [](int size, int frame, int least, int most) {
                return std::clamp(size + frame, least, std::max(least, most)) - frame;
            };
            const int width = outer.right - outer.left, height = outer.bottom - outer.top;
            // poDefault and poDefaultSizeOnly take the size the system gives a new overlapped
            // window, whatever the description stores.
            const bool systemSize = form_.position == 1 || form_.position == 3;
            if (systemSize) {
                const RECT given =
                    SystemDefault(form_.position == 1 ? CW_USEDEFAULT : f.left, f.top, CW_USEDEFAULT, CW_USEDEFAULT);
                Expect(f, "the width the system chose", width, given.right - given.left);
                Expect(f, "the height the system chose", height, given.bottom - given.top);
            } else {
                if (form_.clientWidth)
                    Expect(f, "the client width", client.right,
                           within(*form_.clientWidth, frameW, GetSystemMetrics(SM_CXMINTRACK),
                                  GetSystemMetrics(SM_CXMAXTRACK)));
                if (form_.clientHeight)
                    Expect(f, "the client height", client.bottom,
                           within(*form_.clientHeight, frameH, GetSystemMetrics(SM_CYMINTRACK),
                                  GetSystemMetrics(SM_CYMAXTRACK)));
            }
            const POINT place = ExpectedPlace(f, width, height);
            Expect(f, "the left edge", outer.left, place.x);
            Expect(f, "the top edge", outer.top, place.y);
        }
        if (auto background = Background(root_)) ExpectColor(f, "the background", *background, ShownColor(f.color));
    }

    void CheckChildren(const ExpectedControl& parent, HWND parentWnd) {
        const bool formShown = IsWindowVisible(root_);
        for (const ExpectedControl& c : parent.children) {
            HWND w = WindowOf(c);
            if (!w) {
                if (stage_ == OracleStage::kShown || formShown)
                    Add(Name(c) + ": no window of class " + Narrow(c.className) + " under " + Name(parent) +
                        (formShown ? " while the form is visible" : ""));
                continue;
            }
            CheckControl(c, parent, parentWnd, w);
            CheckChildren(c, w);
        }
    }

    void CheckControl(const ExpectedControl& c, const ExpectedControl& parent, HWND parentWnd, HWND w) {
        const LONG style = GetWindowLongW(w, GWL_STYLE), ex = GetWindowLongW(w, GWL_EXSTYLE);
        const auto code = static_cast<unsigned>(SendMessageW(w, WM_GETDLGCODE, 0, 0));
        ExpectFlag(c, "WS_CHILD", style & WS_CHILD, true);
        ExpectFlag(c, "WS_VISIBLE", style & WS_VISIBLE, c.visible);
        const bool enabled = !(style & WS_DISABLED);
        ExpectFlag(c, "WS_DISABLED", !enabled, !WantsEnabled(c, enabled));
        ExpectFlag(c, "WS_TABSTOP", style & WS_TABSTOP, c.tabStop);
        switch (c.kind) {
        case ControlKind::kEdit: {
            ExpectFlag(c, "an edit box's dialog code (DLGC_HASSETSEL)", code & DLGC_HASSETSEL, true);
            const auto limit = static_cast<long long>(SendMessageW(w, EM_GETLIMITTEXT, 0, 0));
            Expect(c, "EM_GETLIMITTEXT", limit, c.maxLength > 0 ? c.maxLength : 0x7FFFFFFELL);
            ExpectFlag(c, "ES_READONLY", style & ES_READONLY, c.readOnly);
            ExpectFlag(c, "WS_EX_CLIENTEDGE", ex & WS_EX_CLIENTEDGE, true);
            break;
        }
        case ControlKind::kStaticText:
            ExpectFlag(c, "a static's dialog code (DLGC_STATIC)", code & DLGC_STATIC, true);
            Expect(c, "the alignment (style & SS_TYPEMASK)", int(style & SS_TYPEMASK),
                   c.alignment == 1   ? SS_RIGHT
                   : c.alignment == 2 ? SS_CENTER
                                      : SS_LEFT);
            ExpectFlag(c, "SS_SUNKEN", style & SS_SUNKEN, c.border == 2);
            ExpectFlag(c, "WS_BORDER", style & WS_BORDER, c.border == 1);
            break;
        case ControlKind::kCheckBox: {
            ExpectFlag(c, "a button's dialog code (DLGC_BUTTON)", code & DLGC_BUTTON, true);
            const LONG type = style & BS_TYPEMASK;
            ExpectFlag(c, "a check box's button type",
                       type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE,
                       true);
            ExpectFlag(c, "BS_LEFT", (style & BS_CENTER) == BS_LEFT, true);
            ExpectFlag(c, "BS_VCENTER", (style & BS_VCENTER) == BS_VCENTER, true);
            const int check = static_cast<int>(SendMessageW(w, BM_GETCHECK, 0, 0));
            Expect(c, "BM_GETCHECK", check,
                   c.state == 1   ? int(BST_CHECKED)
                   : c.state == 2 ? int(BST_INDETERMINATE)
                                  : int(BST_UNCHECKED));
            break;
        }
        default: break;
        }
        const RECT r = InParent(w);
        Expect(c, "the left edge", r.left, c.left);
        Expect(c, "the top edge", r.top, c.top);
        Expect(c, "the width", r.right - r.left, c.width);
        Expect(c, "the height", r.bottom - r.top, c.height);
        if (TextOf(w) != c.text)
            Add(Name(c) + ": the text is \"" + Narrow(TextOf(w)) + "\", the description wants \"" + Narrow(c.text) +
                "\"");
        CheckFont(c, w);
        CheckColors(c, parent, parentWnd, w, enabled);
    }

    void CheckFont(const ExpectedControl& c, HWND w) {
        LOGFONTW seen{};
        const auto font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
        if (!font || !GetObjectW(font, sizeof seen, &seen)) {
            Add(Name(c) + ": WM_GETFONT gives no font");
            return;
        }
        const LOGFONTW wanted = c.font.Logical();
        if (_wcsicmp(seen.lfFaceName, wanted.lfFaceName) != 0)
            Add(Name(c) + ": the font face is \"" + Narrow(seen.lfFaceName) + "\", the description wants \"" +
                Narrow(wanted.lfFaceName) + "\"");
        Expect(c, "the font height", int(seen.lfHeight), int(wanted.lfHeight));
        Expect(c, "the font weight", int(seen.lfWeight), int(wanted.lfWeight));
        Expect(c, "the font's italic", int(seen.lfItalic), int(wanted.lfItalic));
        Expect(c, "the font's underline", int(seen.lfUnderline), int(wanted.lfUnderline));
        Expect(c, "the font's strike-out", int(seen.lfStrikeOut), int(wanted.lfStrikeOut));
        Expect(c, "the font's character set", int(seen.lfCharSet), int(wanted.lfCharSet));
    }

    // Edit boxes have their own colour; static texts and check boxes (which the system
    // paints after WM_CTLCOLORSTATIC) the parent's; a disabled or read-only edit box keeps
    // the system's own look.
    void CheckColors(const ExpectedControl& c, const ExpectedControl& parent, HWND parentWnd, HWND w, bool enabled) {
        (void)parent;
        const COLORREF text = ShownColor(c.font.color);
        if (c.kind == ControlKind::kEdit && (!enabled || c.readOnly)) {
            const PaintAnswer seen = AskPaint(parentWnd, WM_CTLCOLORSTATIC, w);
            const PaintAnswer system = AskPaint(parentWnd, WM_CTLCOLORSTATIC, w, true);
            ExpectColor(c, "the WM_CTLCOLORSTATIC brush (the system's look)", seen.brushColor, system.brushColor);
            ExpectColor(c, "the WM_CTLCOLORSTATIC text colour (the system's look)", seen.text, system.text);
            return;
        }
        const UINT message = c.kind == ControlKind::kEdit ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
        const char* name = c.kind == ControlKind::kEdit ? "WM_CTLCOLOREDIT" : "WM_CTLCOLORSTATIC";
        const PaintAnswer seen = AskPaint(parentWnd, message, w);
        if (!seen.brush) {
            Add(Name(c) + ": " + name + " answers no brush");
            return;
        }
        ExpectColor(c, std::string(name) + " brush", seen.brushColor, ShownColor(c.color));
        ExpectColor(c, std::string(name) + " background colour", seen.back, ShownColor(c.color));
        ExpectColor(c, std::string(name) + " text colour", seen.text, text);
    }

    // The tab order: each parent's list, depth first. A child that stored a TabOrder stands
    // at that position (one past the end stands last; a position asked for twice goes to the
    // child created first); the others fill the positions left, in creation order.
    void TabOrder(const ExpectedControl& parent, bool usable,
                  std::vector<std::pair<const ExpectedControl*, bool>>& out) {
        const size_t count = parent.children.size();
        std::vector<const ExpectedControl*> at(count, nullptr), unplaced;
        for (const ExpectedControl& c : parent.children) {
            if (c.storedTabOrder >= 0) {
                const size_t asked = std::min(static_cast<size_t>(c.storedTabOrder), count - 1);
                if (!at[asked]) {
                    at[asked] = &c;
                    continue;
                }
            }
            unplaced.push_back(&c);
        }
        std::vector<const ExpectedControl*> keyed;
        size_t u = 0;
        for (const ExpectedControl* c : at) keyed.push_back(c ? c : unplaced[u++]);
        for (const ExpectedControl* c : keyed) {
            HWND w = WindowOf(*c);
            // Judged from the window where there is one; a missing window is a mismatch of
            // its own and does not move the expected focus.
            const bool canFocus =
                usable && c->visible && (w ? IsWindowEnabled(w) != FALSE : WantsEnabled(*c, c->enabled));
            out.emplace_back(c, canFocus);
            TabOrder(*c, canFocus, out);
        }
    }

    void CheckFirstFocus() {
        const ExpectedControl& f = form_.window;
        if (form_.windowState == 1) return;
        if (GetActiveWindow() != root_) {
            Add(Name(f) + ": not the active window once shown");
            return;
        }
        // Disabled (stored so, or by a link), the window keeps the focus the activation gave
        // it: the system refuses the focus to any window under a disabled top-level one.
        if (!IsWindowEnabled(root_)) {
            if (GetFocus() != root_)
                Add(Name(f) + ": disabled, the first focus is on " + NameOfWindow(GetFocus()) +
                    ", the system leaves it on the window itself");
            return;
        }
        const ExpectedControl* first = nullptr;
        // A stored active control is kept only when, the description loaded, it can take
        // the focus; otherwise the first focus is chosen as if none were stored.
        if (!form_.activeControl.empty()) {
            auto it = expected_.find(Upper(form_.activeControl));
            if (it != expected_.end() && CanTakeFocus(WindowOf(*it->second))) first = it->second;
        }
        if (!first) {
            std::vector<std::pair<const ExpectedControl*, bool>> order;
            TabOrder(f, true, order);
            for (auto& [c, canFocus] : order)
                if (canFocus && c->tabStop) {
                    first = c;
                    break;
                }
        }
        HWND wanted = first ? WindowOf(*first) : root_;
        HWND focus = GetFocus();
        if (focus != wanted) {
            std::string seen = "nothing";
            for (auto& [name, w] : windows_)
                if (w == focus) seen = Narrow(expected_.at(name)->name);
            Add(Name(f) + ": the first focus is on " + seen + ", the description wants it on " +
                (first ? Name(*first) : Name(f)));
            return;
        }
        if (first && first->kind == ControlKind::kEdit) {
            DWORD start = 0, end = 0;
            SendMessageW(wanted, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            const DWORD length = static_cast<DWORD>(TextOf(wanted).size());
            const bool whole = start == 0 && end == length;
            if (length > 0 && whole != first->autoSelect)
                Add(Name(*first) + ": entered first, its selection is " + std::to_string(start) + ".." +
                    std::to_string(end) + ", AutoSelect " + (first->autoSelect ? "True" : "False") + " wants " +
                    (first->autoSelect ? "all of it" : "none"));
        }
        if (first) WalkTabOrder(*first);
    }

    std::string NameOfWindow(HWND wnd) const {
        for (auto& [name, w] : windows_)
            if (w == wnd) return Narrow(expected_.at(name)->name);
        return "nothing";
    }

    // The system would let the window take the focus: it and every parent up to the form
    // shown and enabled.
    bool CanTakeFocus(HWND wnd) const {
        for (HWND h = wnd; h && h != root_; h = GetParent(h))
            if (!IsWindowVisible(h) || !IsWindowEnabled(h)) return false;
        return wnd != nullptr;
    }

    // TAB, pressed for real, goes round the tab stops in tab order. A check box whose link
    // forces the focus on passes it to that control; the walk stops before a request the
    // window must refuse (its error box belongs to the navigation tests).
    void WalkTabOrder(const ExpectedControl& start) {
        std::vector<std::pair<const ExpectedControl*, bool>> order;
        TabOrder(form_.window, true, order);
        std::vector<const ExpectedControl*> stops;
        for (auto& [c, canFocus] : order)
            if (canFocus && c->tabStop) stops.push_back(c);
        if (stops.size() < 2) return;
        const ExpectedControl* at = &start;
        for (size_t step = 0; step < stops.size(); ++step) {
            const auto i = std::find(stops.begin(), stops.end(), at);
            if (i == stops.end()) return;
            const ExpectedControl* next = *(i + 1 == stops.end() ? stops.begin() : i + 1);
            const ExpectedControl* end = next;
            if (next->kind == ControlKind::kCheckBox)
                for (const ExpectedLink& link : next->links) {
                    auto target = expected_.find(Upper(link.control));
                    if (!(link.options & kForce) || target == expected_.end()) continue;
                    if (target->second->kind != ControlKind::kForm) {
                        if (!CanTakeFocus(WindowOf(*target->second))) return;
                        end = target->second;
                    }
                    break;
                }
            if (!SendKey(VK_TAB)) {
                Add(Name(form_.window) + ": TAB from " + Name(*at) + " was not handled");
                return;
            }
            if (GetFocus() != WindowOf(*end)) {
                Add(Name(form_.window) + ": TAB from " + Name(*at) + " puts the focus on " + NameOfWindow(GetFocus()) +
                    ", the tab order wants it on " + Name(*end));
                return;
            }
            at = end;
        }
    }

    void ClickCheckBoxes(const ExpectedControl& parent) {
        for (const ExpectedControl& c : parent.children) {
            ClickCheckBoxes(c);
            HWND w = WindowOf(c);
            // A minimized window is not active, and the system lets no click through to it.
            if (c.kind != ControlKind::kCheckBox || !w || !IsWindowEnabled(w) || !IsWindowVisible(w) ||
                !IsWindowEnabled(root_) || IsIconic(root_))
                continue;
            int state = static_cast<int>(SendMessageW(w, BM_GETCHECK, 0, 0));
            const int clicks = c.readOnly ? 1 : c.allowGrayed ? 3 : 2;
            for (int i = 1; i <= clicks; ++i) {
                // Under a disabled container the box can take no focus, and a press that
                // leaves it without focus is dropped: the state stays (a real click would
                // not even reach a window inside a disabled one). A box that holds the
                // focus already keeps it (its own click disabled the container around it),
                // and its press goes through.
                const bool dropped = GetFocus() != w && !CanTakeFocus(w);
                const int wanted = c.readOnly || dropped    ? state
                                   : state == BST_UNCHECKED ? (c.allowGrayed ? BST_INDETERMINATE : BST_CHECKED)
                                   : state == BST_CHECKED   ? BST_UNCHECKED
                                                            : BST_CHECKED;
                SendMessageW(w, BM_CLICK, 0, 0);
                state = static_cast<int>(SendMessageW(w, BM_GETCHECK, 0, 0));
                Expect(c, "BM_GETCHECK after click " + std::to_string(i), state, wanted);
                linkWants_.clear();
                ExpectLinks(form_.window);
                for (const ExpectedLink& link : c.links) {
                    auto it = expected_.find(Upper(link.control));
                    if (link.control.empty() || it == expected_.end()) continue;
                    HWND target = windows_.count(Upper(link.control)) ? windows_.at(Upper(link.control)) : nullptr;
                    if (!target) continue;
                    const bool seen = IsWindowEnabled(target) != FALSE;
                    if (seen != WantsEnabled(*it->second, seen))
                        Add(Name(*it->second) + ": after click " + std::to_string(i) + " on " + Name(c) +
                            (seen ? " enabled" : " disabled") + ", the link wants it " +
                            (seen ? "disabled" : "enabled"));
                }
            }
        }
    }

    const ExpectedForm& form_;
    HWND root_;
    OracleStage stage_;
    std::map<std::wstring, HWND> windows_;
    std::map<std::wstring, const ExpectedControl*> expected_;
    std::map<std::wstring, std::vector<bool>> linkWants_;
    std::vector<std::string> out_;
};

}  // namespace

std::vector<std::string> WindowMismatches(const ff::description::Object& description, HWND root, OracleStage stage) {
    const ExpectedForm form = ExpectWindow(description);
    return Judge(form, root, stage).Run();
}

std::vector<std::string> StoredWindowMismatches(HWND root, OracleStage stage) {
    return WindowMismatches(ff::description::Parse(StoredDescription()), root, stage);
}

std::string Joined(const std::vector<std::string>& mismatches) {
    std::string text;
    for (const std::string& m : mismatches) text += m + "\n";
    return text;
}

}  // namespace tests
