// bench.exe: the figures of ForceFocus against the same window made directly with the
// system's calls (baseline.exe, bench/baseline). Each figure is a median over repeated
// runs, printed beside the baseline's, measured in the same run, and their ratio.
//
//   bench.exe [--forcefocus=PATH] [--baseline=PATH] [--only=LIST] [--quick]
//             [--pairs=N] [--samples=N] [--iterations=N] [--nav-samples=N] [--tabs=N]
//             [--idle-runs=N] [--idle-seconds=N] [--requests]
//
// Defaults: 400 start-up pairs; construction 15 samples of 200 windows; navigation 10
// samples of 2,000 TABs; idle 3 runs of 10 s per state. --quick takes a few of each.
// LIST is a comma-separated subset of startup, construction, navigation, idle (which
// includes memory). Paths may be host paths (/work/...) when running under Wine. Exit
// code 0 when every figure could be taken, 1 when a measurement failed (the figures are
// not timed tests: a missed goal is printed, never a failure). --requests takes no figure:
// it runs each phase a fixed number of times between marks for a trace of the wineserver's
// requests (./benchmark --requests).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/contender.h"
#include "bench/failures.h"
#include "bench/figures.h"
#include "bench/options.h"
#include "bench/report.h"
#include "framework/application/application.h"
#include "harness/drive/host_paths.h"

namespace bench {
namespace {

bool ParseInt(const std::wstring& arg, const wchar_t* name, int& value) {
    const std::wstring prefix = std::wstring(L"--") + name + L"=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = std::max(1, _wtoi(arg.c_str() + prefix.size()));
    return true;
}

}  // namespace
}  // namespace bench

int wmain(int argc, wchar_t** argv) {
    using namespace bench;
    Options o;
    const std::wstring own = harness::drive::OwnFolder();
    o.ours.path = own + L"\\..\\ForceFocus.exe";
    o.base.path = own + L"\\baseline.exe";
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg.rfind(L"--forcefocus=", 0) == 0) {
            o.ours.path = harness::drive::ToWindowsPath(arg.substr(13));
        } else if (arg.rfind(L"--baseline=", 0) == 0) {
            o.base.path = harness::drive::ToWindowsPath(arg.substr(11));
        } else if (arg.rfind(L"--only=", 0) == 0) {
            std::string list = harness::drive::Narrow(arg.substr(7));
            for (size_t at = 0; at <= list.size();) {
                size_t end = list.find(',', at);
                if (end == std::string::npos) end = list.size();
                if (end > at) o.only.insert(list.substr(at, end - at));
                at = end + 1;
            }
        } else if (arg == L"--requests") {
            o.requests = true;
        } else if (arg == L"--quick") {
            o.pairs = 3;
            o.constructionSamples = 3;
            o.constructionIterations = 50;
            o.navigationSamples = 2;
            o.tabs = 1000;
            o.idleRuns = 1;
            o.idleSeconds = 3;
        } else if (ParseInt(arg, L"pairs", o.pairs) || ParseInt(arg, L"idle-seconds", o.idleSeconds) ||
                   ParseInt(arg, L"idle-runs", o.idleRuns) || ParseInt(arg, L"samples", o.constructionSamples) ||
                   ParseInt(arg, L"iterations", o.constructionIterations) ||
                   ParseInt(arg, L"nav-samples", o.navigationSamples) || ParseInt(arg, L"tabs", o.tabs)) {
        } else {
            std::fprintf(stderr, "bench: unknown argument %s\n", harness::drive::Narrow(arg).c_str());
            return 2;
        }
    }
    for (const Contender* p : {&o.ours, &o.base})
        if (!harness::drive::FileExists(p->path)) {
            std::fprintf(stderr, "bench: no program at %s\n", harness::drive::Narrow(p->path).c_str());
            return 2;
        }
    std::printf("ForceFocus: %s\nbaseline:   %s\n", harness::drive::Narrow(o.ours.path).c_str(),
                harness::drive::Narrow(o.base.path).c_str());

    const bool figures = !o.requests;
    if (figures && o.Wants("startup")) StartUp(o);
    if (figures && o.Wants("idle")) IdleAndMemory(o);
    if (figures) Sizes(o);

    if (o.requests || o.Wants("construction") || o.Wants("navigation")) {
        try {
            ff::Application = new ff::TApplication();
            ff::Application->Initialize();
            ff::Application->SetMainFormOnTaskBar(true);
        } catch (const ff::Exception& e) {
            Fail("the application object could not be made: " + harness::drive::Narrow(e.Message()));
            return 1;
        }
        if (o.requests) {
            RequestPhases(o);
        } else {
            try {
                CompareWindows();
            } catch (const ff::Exception& e) {
                Fail("the framework failed: " + harness::drive::Narrow(e.Message()));
            }
            if (o.Wants("construction")) Construction(o);
            if (o.Wants("navigation")) Navigation(o);
        }
        delete ff::Application;
    }
    std::printf("\n%s\n", AnyFailed() ? "bench: some measurements FAILED" : "bench: done");
    return AnyFailed() ? 1 : 0;
}
