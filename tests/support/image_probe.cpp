// Decodes one picture through the image gate in a process of its own, so that
// a test can see a crash and the memory the decode took.
//   image_probe [--renderer-image] FILE
// prints "<verdict>|<width>|<height>|<peak growth in KB>".
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/image_gate.h"
#include "platform/renderer.h"

namespace {

long StatusKB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool renderer = argc == 3 && std::strcmp(argv[1], "--renderer-image") == 0;
    if (argc != 2 && !renderer) {
        std::fprintf(stderr, "usage: image_probe [--renderer-image] FILE\n");
        return 2;
    }
    const std::string path = argv[argc - 1];
    const long before = StatusKB("VmRSS:");
    ImageVerdict verdict = ImageVerdict::Unreadable;
    int width = 0, height = 0;
    if (renderer) {
        // The way the editor loads a background picture.
        RendererImagePtr image = RendererImage::Load(path);
        verdict = image ? ImageVerdict::Accepted : ImageVerdict::DecodeFailed;
        if (image) width = image->Width(), height = image->Height();
    } else {
        Pixmap p = DecodeImageFile(path, ImageFormats::Allowed, &verdict);
        width = p.Width();
        height = p.Height();
    }
    std::printf("%s|%d|%d|%ld\n", ImageVerdictName(verdict), width, height, StatusKB("VmHWM:") - before);
    return 0;
}
