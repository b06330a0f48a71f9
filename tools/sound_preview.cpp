// sound_preview OUT_DIR [name...]: writes every synthesized clip (or just the named ones) as a
// WAV file into OUT_DIR and prints its length and peak, for listening to the sounds.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/audio/sound.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [name...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = content::sound::clip_names();
    for (const auto& name : names) {
        if (!content::sound::has_clip(name)) {
            std::fprintf(stderr, "no clip named %s\n", name.c_str());
            return 1;
        }
        const auto& clip = content::sound::clip(name);
        const auto wav = engine::to_wav(clip);
        std::ofstream file(out / (name + ".wav"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        int peak = 0;
        for (auto s : clip.samples) peak = std::max(peak, std::abs(int(s)));
        std::printf("%-16s %6.3f s  %s  peak %5.1f dBFS\n", name.c_str(), clip.duration(),
                    clip.channels == 2 ? "stereo" : "mono  ", 20.0 * std::log10(std::max(peak, 1) / 32767.0));
    }
    return 0;
}
