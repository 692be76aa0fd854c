#include "app/process_exit.h"

#include <cstdio>
#include <cstdlib>

namespace {

void ExitNow(int code) {
    // "At once": no static destructors run after the main window is gone.
    std::fflush(nullptr);
    std::_Exit(code);
}

ExitFunction& Current() {
    static ExitFunction fn = ExitNow;
    return fn;
}

}  // namespace

void ExitProcess(int code) { Current()(code); }

void SetExitFunction(ExitFunction fn) { Current() = fn ? fn : ExitNow; }

void ResetExitFunction() { Current() = ExitNow; }
