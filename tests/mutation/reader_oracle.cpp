/*
 * Judges one description by building a real form from it and comparing the outcome with what the
 * text itself says. A form that constructs goes through the window and link checks and is freed; a
 * framework exception goes to the check of the place it reports. Both paths end in a census of
 * windows and GDI objects, compared with the one before_ keeps from the previous read, so a
 * verdict also depends on the read before it.
 */
#include "tests/mutation/reader_oracle.h"

#include <exception>

#include "core/description/parser.h"
#include "core/exceptions.h"
#include "framework/application/application.h"
#include "framework/base/text.h"
#include "tests/mutation/link_oracle.h"
#include "tests/support/error_place.h"
#include "tests/support/reader_form.h"
#include "tests/support/window_oracle.h"

namespace tests {

namespace {

// Judge() matches this text to decide on a second try, so no other failure may use the same words.
const char kGdiLeft[] = "GDI objects left behind";

Verdict Failure(std::string failure, std::string detail) {
    return {Verdict::Outcome::kFailed, std::move(failure), std::move(detail)};
}

// A whole window, its links as stored, freed without a failure.
Verdict CheckBuilt(TReaderForm* form, const std::string& text) {
    Verdict verdict{Verdict::Outcome::kBuilt, {}, {}};
    try {
        const ff::description::Object tree = ff::description::Parse(text);
        // Judged from outside as construction returns it, and again once shown.
        std::vector<std::string> mismatches;
        if (!form->HandleAllocated()) {
            verdict = Failure("a form without its window", "");
        } else if (mismatches = WindowMismatches(tree, form->Handle(), OracleStage::kConstructed);
                   !mismatches.empty()) {
            verdict = Failure("a built window that differs from its description", Joined(mismatches));
        } else {
            form->Show();
            mismatches = WindowMismatches(tree, form->Handle(), OracleStage::kShown);
            if (!mismatches.empty())
                verdict = Failure("a shown window that differs from its description", Joined(mismatches));
        }
        form->CreateAllHandles();
        if (!verdict.Failed()) {
            if (std::string problem = WholeWindowProblem(*form, tree); !problem.empty())
                verdict = Failure("an incomplete window", problem);
            else if (std::string links = LinkProblem(*form, tree); !links.empty())
                verdict = Failure("link items differ from the last stored LinkedControls", links);
        }
    } catch (const ff::Exception& e) {
        verdict = Failure("a failure after reading", ff::WideToUtf8(e.Message()));
    }
    // Outside the try, so a form that raised a failure during the checks is freed too and does not
    // show up in the census that follows.
    ff::Free(form);
    return verdict;
}

Verdict CheckRefused(const std::wstring& message, const std::string& text) {
    const std::string problem = PlaceProblem(message, text);
    if (!problem.empty()) return Failure("a refusal without a place", problem);
    return {Verdict::Outcome::kRefused, {}, ff::WideToUtf8(message)};
}

std::string Counts(std::size_t before, std::size_t after) {
    return std::to_string(before) + " before, " + std::to_string(after) + " after";
}

}  // namespace

ReaderOracle::ReaderOracle() {
    const std::string stored = StoredDescription();
    // The verdicts are dropped, since the first is measured against a before_ that no census has
    // filled yet.
    for (int i = 0; i < 2; ++i) JudgeOnce(stored);
    before_ = TakeCensus();
}

Verdict ReaderOracle::Judge(const std::string& text) {
    Verdict verdict = JudgeOnce(text);
    // The first try has already moved before_ on. With 100 objects before and 103 after, a filled
    // cache stays at 103 on the second try and passes, while a leak goes on to 106 and fails
    // again.
    if (verdict.failure == kGdiLeft) verdict = JudgeOnce(text);
    return verdict;
}

Verdict ReaderOracle::JudgeOnce(const std::string& text) {
    boxes_.Clear();
    Verdict verdict;
    TReaderForm* form = nullptr;
    try {
        form = new TReaderForm(ff::Application, text);
    } catch (const ff::Exception& e) {
        verdict = CheckRefused(e.Message(), text);
    } catch (const std::exception& e) {
        verdict = Failure("a failure that is not the framework's", e.what());
    } catch (...) {
        verdict = Failure("a failure that is not the framework's", "an exception of no known type");
    }
    // form is still null when the constructor threw, so the verdict from the handlers stands.
    if (form) verdict = CheckBuilt(form, text);
    if (!verdict.Failed() && !boxes_.Boxes().empty())
        verdict = Failure("an error box while reading", ff::WideToUtf8(boxes_.Boxes().front().text));

    // Built and freed, or refused: the process holds what it held before.
    const Census after = TakeCensus();
    // An earlier failure is kept over a census difference. Windows are compared first, so a read
    // that leaves both kinds behind is reported as windows and gets no second try.
    if (!verdict.Failed()) {
        const char* what = verdict.outcome == Verdict::Outcome::kBuilt ? " after freeing the form" : " after a refusal";
        if (after.windows != before_.windows)
            verdict = Failure(std::string("windows left") + what, Counts(before_.windows.size(), after.windows.size()));
        else if (after.gdi != before_.gdi)
            verdict =
                Failure(kGdiLeft, Counts(static_cast<std::size_t>(before_.gdi), static_cast<std::size_t>(after.gdi)));
    }
    // Whatever a failed read left is not counted against the next one.
    before_ = after;
    return verdict;
}

}  // namespace tests
