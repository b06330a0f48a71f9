// Writes the contact sheet of the generated art: art_sheet OUT.png [scale] [prefix]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "content/art/art.hpp"
#include "engine/render/png.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s OUT.png [scale] [name-prefix]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that does not start with a number, so the range check below refuses
    // that too.
    const int scale = argc >= 3 ? std::atoi(argv[2]) : 3;
    if (scale < 1 || scale > 16) {
        std::fprintf(stderr, "art_sheet: scale must be 1..16\n");
        return 2;
    }
    try {
        const engine::image sheet = content::art::contact_sheet(scale, argc == 4 ? argv[3] : "");
        if (!engine::write_png(argv[1], sheet)) {
            std::fprintf(stderr, "art_sheet: cannot write %s\n", argv[1]);
            return 1;
        }
        // The counts cover the whole art set even when a prefix is given; only the size describes
        // the picture written.
        std::printf("%s: %zu sprites, %zu animations, %d x %d\n", argv[1], content::art::sprite_names().size(),
                    content::art::animation_names().size(), sheet.width, sheet.height);
    } catch (const std::exception& e) {
        // An exception while drawing or writing ends as a message and status 1; status 2 is kept
        // for bad arguments.
        std::fprintf(stderr, "art_sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
