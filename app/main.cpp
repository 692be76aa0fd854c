#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "engine/fatal.h"

// Sanitizer builds: what GTK, fontconfig, D-Bus and Mesa keep until exit is
// theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libgobject\nleak:libgio\nleak:libgtk\n"
           "leak:libgdk\nleak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libX11\nleak:libxcb\n"
           "leak:libGLX\nleak:libGLdispatch\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libatk\n"
           "leak:libEGL\nleak:libglapi\nleak:libwx_\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
    try {
        return RunApplication(argc, argv);
    } catch (const FatalError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::fflush(stderr);
        // The windows and the GL context are in an unknown state: leave at once.
        std::_Exit(1);
    }
}
