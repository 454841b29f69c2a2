/*
 * Sorts the direct children of a form by window class, then tells two controls of one class apart
 * by their place. A pair is filled in only when exactly two were found: with one edit box or
 * three, edt1 and edt2 both stay null.
 */
#include "harness/drive/form2_windows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "harness/drive/window_search.h"
#include "harness/form2/form2_facts.h"

namespace harness::drive {

Form2Windows FindForm2Windows(HWND form) {
    Form2Windows w;
    w.form = form;
    std::vector<HWND> edits, texts;
    for (HWND child : DirectChildren(form)) {
        const std::wstring cls = ClassOf(child);
        if (cls == harness::form2::kEdt1.className)
            edits.push_back(child);
        else if (cls == harness::form2::kTxt1.className)
            texts.push_back(child);
        else if (cls == harness::form2::kCk1.className)
            w.ck1 = child;
    }
    // edt1 lies above edt2, and txt1 above txt2 (see harness/form2/form2_facts.h).
    auto byPlace = [](HWND a, HWND b) {
        // Height decides and the left edge only breaks ties: (50, 10) comes before (5, 30).
        const POINT pa = OriginInParent(a), pb = OriginInParent(b);
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    };
    std::sort(edits.begin(), edits.end(), byPlace);
    std::sort(texts.begin(), texts.end(), byPlace);
    if (edits.size() == 2) {
        w.edt1 = edits[0];
        w.edt2 = edits[1];
    }
    if (texts.size() == 2) {
        w.txt1 = texts[0];
        w.txt2 = texts[1];
    }
    return w;
}

}  // namespace harness::drive
