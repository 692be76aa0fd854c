#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "platform/fatal.h"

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
