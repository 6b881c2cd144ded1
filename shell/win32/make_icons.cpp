// Draws each registered program's icon with the programs' own canvas (its icon.cpp) in the same
// grey frame as the menu entries' icons, and writes it as a 64 x 64 Windows icon file per program
// into the folder given as the only argument, for the programs' resources.

#include "packaging/framed_icons.h"
#include "platform/canvas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vcl;

namespace {

using icons::kSize;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

// One image of 32 bits per pixel: the directory, the bitmap's header (its height counts the colour
// rows and the mask's), the rows bottom-up as blue, green, red, alpha, and an empty mask.
std::vector<uint8_t> IconFile(const TCanvas& c) {
    const uint32_t maskRow = ((kSize + 31) / 32) * 4;
    const uint32_t pixels = kSize * kSize * 4;
    const uint32_t image = 40 + pixels + maskRow * kSize;
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);  // an icon
    Put16(out, 1);  // one image
    out.push_back(kSize);
    out.push_back(kSize);
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, image);
    Put32(out, 6 + 16);
    Put32(out, 40);
    Put32(out, kSize);
    Put32(out, kSize * 2);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, pixels + maskRow * kSize);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; ++x) Put32(out, c.Bits()[y * kSize + x] | 0xFF000000u);
    }
    out.insert(out.end(), maskRow * kSize, 0);
    return out;
}

// A build that went on without an icon would only fail later: stop here and say why.
void Save(const TCanvas& c, const std::string& dir, const char* name) {
    const std::string path = dir + "/" + name + ".ico";
    const std::vector<uint8_t> bytes = IconFile(c);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icons <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    icons::DrawEach([&](const TCanvas& canvas, const char* name) { Save(canvas, dir, name); });
    return 0;
}
