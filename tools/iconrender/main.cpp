// iconrender: one PNG of an SVG at a square size, for the desktop's icon theme.
//   iconrender SVG SIZE OUT.png
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Encode.h"
#include "Svg.h"

// Renders one SVG file into a square RGBA buffer and writes it as a PNG, returning 2 for bad
// arguments and 1 when a later step fails.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: iconrender SVG SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    // atoi gives 0 for text that is not a number, so the lower bound rejects that too.
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "iconrender: bad size %s\n", argv[2]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "iconrender: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream svg;
    svg << in.rdbuf();
    Pixels px;
    px.W = px.H = size;
    // All-zero RGBA starts fully transparent. The cast makes the whole product size_t.
    px.Rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    std::string png, error;
    if (!RenderSvgInto(svg.str(), &px, 0, 0, size, size, &error) || !EncodePng(px, &png, &error)) {
        std::fprintf(stderr, "iconrender: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << png;
    // Flushing here brings out a failed open or write before the exit code is chosen.
    if (!out.flush()) {
        std::fprintf(stderr, "iconrender: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
