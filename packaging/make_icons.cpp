// Draws each registered program's icon with the programs' own canvas (its icon.cpp) in the same
// grey frame everywhere, drawn afresh at each size, and writes it for the system that shows it:
//   make_icons png <folder> <size>...  each size (the desktops' icon theme's, hicolor) as
//                                       <folder>/<size>x<size>/<program>.png, for the Linux
//                                       packages and the Qt windows;
//   make_icons ico <folder>            one Windows icon file per program, <folder>/<program>.ico,
//                                       at each size Windows shows a program's icon (16 and 24 in
//                                       title bars and lists, 32 and 48 on the desktop and in
//                                       Explorer, 256 for large views), for the programs' resources.
// The icons' texts are drawn by the backend's font engine, as the programs' are.

#include "packaging/framed_icons.h"
#include "platform/canvas.h"

#ifdef QT_GUI_LIB
// Qt's font engine, which draws the canvas's text on Qt, needs an application to exist.
#include <QGuiApplication>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace vcl;

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

// One image of 32 bits per pixel: the bitmap's header (its height counts the colour rows and the
// mask's), the rows bottom-up as blue, green, red, alpha, and an empty mask.
std::vector<uint8_t> IconImage(const TCanvas& c) {
    const uint32_t size = static_cast<uint32_t>(c.Width());
    const uint32_t maskRow = ((size + 31) / 32) * 4;
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, size);
    Put32(out, size * 2);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, size * size * 4 + maskRow * size);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    for (int y = c.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < c.Width(); ++x) Put32(out, c.Bits()[y * c.Width() + x] | 0xFF000000u);
    }
    out.insert(out.end(), maskRow * size, 0);
    return out;
}

// The bits of a stream that packs them from the lowest bit of each byte up (deflate's order).
class BitWriter {
public:
    void Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1u);
    }
    // A Huffman code goes out from its highest bit.
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
    }
    std::vector<uint8_t> Done() {
        if (used_) bytes_.push_back(current_);
        return bytes_;
    }

private:
    void Bit(uint32_t bit) {
        current_ = static_cast<uint8_t>(current_ | (bit << used_));
        if (++used_ == 8) {
            bytes_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }
    std::vector<uint8_t> bytes_;
    uint8_t current_ = 0;
    int used_ = 0;
};

// A symbol of deflate's fixed literal and length code.
void Symbol(BitWriter& out, uint32_t symbol) {
    if (symbol < 144)
        out.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        out.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        out.Code(symbol - 256, 7);
    else
        out.Code(0xC0 + symbol - 280, 8);
}

// The data as a zlib stream of one deflate block with the fixed codes, in which a run of the byte
// before is one copy from one byte back: an icon is mostly runs, which this alone shrinks well,
// with no search for longer matches.
std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data) {
    static const uint16_t base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    BitWriter out;
    out.Bits(1, 1);  // the last block
    out.Bits(1, 2);  // with the fixed codes
    for (size_t i = 0; i < data.size();) {
        size_t run = 0;
        while (i > 0 && i + run < data.size() && run < 258 && data[i + run] == data[i - 1]) ++run;
        if (run < 3) {
            Symbol(out, data[i++]);
            continue;
        }
        int code = 28;
        while (base[code] > run) --code;
        Symbol(out, 257 + static_cast<uint32_t>(code));
        out.Bits(static_cast<uint32_t>(run - base[code]), extra[code]);
        out.Code(0, 5);  // the distance 1
        i += run;
    }
    Symbol(out, 256);  // the block's end
    std::vector<uint8_t> stream = {0x78, 0x01};
    const std::vector<uint8_t> block = out.Done();
    stream.insert(stream.end(), block.begin(), block.end());
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    for (const uint32_t v : {b >> 8, b, a >> 8, a}) stream.push_back(static_cast<uint8_t>(v));
    return stream;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBig32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = start; i < png.size(); ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    PutBig32(png, ~crc);
}

// A picture as a PNG: the Linux icons, and the large image of an icon file, which icon files hold
// as a PNG from Windows Vista on (as a bitmap it would be a quarter of a megabyte in every
// program). Each row is filtered by the pixel to its left or by the one above, whichever leaves
// more zeros, so that an even area and a row like the one before are runs of zeros.
std::vector<uint8_t> IconPng(const TCanvas& c) {
    std::vector<uint8_t> rows;
    const auto pixel = [&](int x, int y) { return c.Bits()[y * c.Width() + x] | 0xFF000000u; };
    for (int y = 0; y < c.Height(); ++y) {
        std::vector<uint8_t> sub = {1}, up = {2};  // the filters "Sub" and "Up"
        for (int x = 0; x < c.Width(); ++x) {
            const uint32_t p = pixel(x, y);
            const uint32_t left = x > 0 ? pixel(x - 1, y) : 0;
            const uint32_t above = y > 0 ? pixel(x, y - 1) : 0;
            for (const int shift : {16, 8, 0, 24}) {  // red, green, blue, alpha
                sub.push_back(static_cast<uint8_t>((p >> shift) - (left >> shift)));
                up.push_back(static_cast<uint8_t>((p >> shift) - (above >> shift)));
            }
        }
        const auto zeros = [](const std::vector<uint8_t>& row) { return std::count(row.begin(), row.end(), 0); };
        const std::vector<uint8_t>& row = zeros(up) > zeros(sub) ? up : sub;
        rows.insert(rows.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(c.Width()));
    PutBig32(header, static_cast<uint32_t>(c.Height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits per channel, red, green, blue and alpha
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Zlib(rows));
    Chunk(png, "IEND", {});
    return png;
}

// The icon file: its directory, one entry per image (a width and height of 256 are written as 0),
// then the images.
std::vector<uint8_t> IconFile(const std::vector<TCanvas>& pictures) {
    std::vector<std::vector<uint8_t>> images;
    for (const TCanvas& c : pictures) images.push_back(c.Width() >= 256 ? IconPng(c) : IconImage(c));
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);  // an icon
    Put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int size = pictures[i].Width();
        out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
        out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

// A build that went on without an icon would only fail later, at install or at linking: stop
// here and say why.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path.string().c_str());
        std::exit(1);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: make_icons png <folder> <size>...\n       make_icons ico <folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef QT_GUI_LIB
    QGuiApplication app(argc, argv);
#endif
    if (argc < 3) return Usage();
    const std::string kind = argv[1];
    const std::filesystem::path dir = argv[2];
    if (kind == "png") {
        std::vector<int> sizes;
        for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
        if (sizes.empty() || std::find(sizes.begin(), sizes.end(), 0) != sizes.end()) return Usage();
        icons::DrawEach(sizes, [&](const char* name, const std::vector<TCanvas>& pictures) {
            for (const TCanvas& c : pictures) {
                const std::string size = std::to_string(c.Width());
                Write(dir / (size + "x" + size) / (std::string(name) + ".png"), IconPng(c));
            }
        });
        return 0;
    }
    if (kind != "ico" || argc != 3) return Usage();
    icons::DrawEach({16, 24, 32, 48, 256}, [&](const char* name, const std::vector<TCanvas>& pictures) {
        Write(dir / (std::string(name) + ".ico"), IconFile(pictures));
    });
    return 0;
}
