// Draws the editor's embedded artwork: make_resources OUTDIR NAME.png...
#include <FreeImage.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;  // 0xAARRGGBB, top row first
    Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * size_t(h_), 0) {}
    void Set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
};

int SizeFor(const std::string& name) {
    if (name == "splash.png") return 0;
    if (name.find("16") != std::string::npos || name.rfind("checkbox", 0) == 0 || name.rfind("graph", 0) == 0 ||
        name == "particle.png" || name == "effect.png" || name == "supereffect.png" || name == "shape.png" ||
        name == "about.png" || name == "help.png" || name == "camera.png")
        return 16;
    if (name == "errorimage.png") return 64;
    return 32;
}

Canvas Draw(const std::string& name) {
    if (name == "splash.png") {
        Canvas c(400, 240);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint32_t b = uint32_t(40 + y * 80 / c.h);
                c.Set(x, y, 0xFF000000u | (20u << 16) | (30u << 8) | b);
            }
        return c;
    }
    int s = SizeFor(name);
    Canvas c(s, s);
    if (name == "checker.png") {
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) c.Set(x, y, ((x / 16 + y / 16) & 1) ? 0xFF999999u : 0xFF666666u);
        return c;
    }
    uint32_t h = 2166136261u;
    for (char ch : name) h = (h ^ uint8_t(ch)) * 16777619u;
    uint32_t col = 0xFF000000u | (h & 0x00FFFFFFu) | 0x00404040u;
    c.Fill(1, 1, s - 1, s - 1, col);
    return c;
}

bool Save(const Canvas& c, const std::string& path) {
    FIBITMAP* bmp = FreeImage_Allocate(c.w, c.h, 32);
    if (!bmp) return false;
    for (int y = 0; y < c.h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, c.h - 1 - y);
        for (int x = 0; x < c.w; ++x) {
            uint32_t p = c.px[size_t(y) * size_t(c.w) + size_t(x)];
            line[x * 4 + FI_RGBA_RED] = BYTE(p >> 16);
            line[x * 4 + FI_RGBA_GREEN] = BYTE(p >> 8);
            line[x * 4 + FI_RGBA_BLUE] = BYTE(p);
            line[x * 4 + FI_RGBA_ALPHA] = BYTE(p >> 24);
        }
    }
    bool ok = FreeImage_Save(FIF_PNG, bmp, path.c_str(), 0);
    FreeImage_Unload(bmp);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_resources OUTDIR NAME.png...\n");
        return 2;
    }
    std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        if (!Save(Draw(name), dir + "/" + name)) {
            std::fprintf(stderr, "make_resources: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
