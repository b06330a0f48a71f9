// Short-lived effects: smoke, the bomb's explosion, the shell's dust, sparks and a soft glow.
// Fire and smoke are fields of overlapping blobs mapped onto a few palette steps, so they stay crisp.
#include <algorithm>
#include <cmath>

#include "content/art/builders.hpp"

namespace content::art {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace draw;

struct blob {
    float x, y, r;
};

// How deep (x, y) lies inside the union of blobs: 1 at a centre, 0 at or beyond the edges.
float depth(const std::vector<blob>& blobs, float x, float y) {
    float best = 0.f;
    for (const blob& b : blobs) {
        if (b.r <= 0.f) continue;
        best = std::max(best, 1.f - std::hypot(x - b.x, y - b.y) / b.r);
    }
    return best;
}

float depth_at(const std::vector<blob>& blobs, int x, int y) { return depth(blobs, float(x) + 0.5f, float(y) + 0.5f); }

// A puff of smoke lit from the top-left: bright rim up-left, shade down-right.
void puff(image& img, const std::vector<blob>& blobs, rgba light, rgba body, rgba shade, int alpha) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (depth_at(blobs, x, y) <= 0.f) continue;
            rgba c = body;
            if (depth_at(blobs, x + 1, y + 1) <= 0.f || depth_at(blobs, x + 2, y + 2) <= 0.f) c = shade;
            else if (depth_at(blobs, x - 1, y - 1) <= 0.f) c = light;
            img.at(x, y) = with_alpha(c, alpha);
        }
}

image smoke(int frame) {
    const float t = float(frame) / 5.f;
    image img(16, 16);
    const float grow = 3.2f + 3.3f * std::sqrt(t);
    const float rise = 1.5f * t;
    std::vector<blob> blobs = {
        {8.f, 9.f - rise, grow},
        {5.2f, 10.f - rise, grow * 0.7f},
        {10.8f, 9.6f - rise, grow * 0.72f},
        {7.5f, 6.6f - rise * 1.5f, grow * 0.6f},
    };
    if (frame >= 4) {  // breaking up into wisps
        for (blob& b : blobs) b.r *= 0.62f;
        blobs[0].x -= 1.f;
        blobs[2].x += 1.f;
    }
    const int alpha = int(255.f * (1.f - 0.75f * t * t));
    puff(img, blobs, pal::bright, pal::white, pal::silver, alpha);
    if (frame >= 3)  // a darker core shows as it thins out
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (depth_at(blobs, x, y) > 0.55f) img.at(x, y) = with_alpha(pal::silver, alpha);
    return img;
}

image explosion(int frame) {
    constexpr int size = 32;
    const float t = float(frame) / 5.f;
    dice d(7);
    image img(size, size);

    // The fireball: blobs that grow, then drift apart and cool into smoke.
    std::vector<blob> fire;
    const float reach = 4.f + 10.f * std::sqrt(t);
    for (int i = 0; i < 9; ++i) {
        const float a = d.unit() * 6.2832f, dist = (i == 0 ? 0.f : 0.35f + 0.45f * d.unit()) * reach;
        float r = (i == 0 ? 0.75f : 0.45f + 0.2f * d.unit()) * reach;
        if (frame == 5) r *= i == 0 ? 0.45f : 0.62f;  // the last of it breaks into wisps
        fire.push_back({16.f + std::cos(a) * dist, 16.f + std::sin(a) * dist - 2.f * t, r});
    }
    const float heat = frame == 0 ? 1.6f : 1.25f - 1.05f * t;  // how hot the middle still is
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dp = depth_at(fire, x, y);
            if (dp <= 0.f) continue;
            const float h = dp * heat + 0.15f * (1.f - t);
            rgba c;
            if (h > 0.95f) c = pal::bright;
            else if (h > 0.75f) c = pal::yellow_light;
            else if (h > 0.55f) c = pal::yellow;
            else if (h > 0.38f) c = pal::orange;
            else if (h > 0.24f) c = pal::red;
            else if (frame < 3) c = pal::red_dark;
            else if (frame == 3) c = depth_at(fire, x - 1, y - 1) <= 0.f ? pal::grey : pal::slate;  // smoke at the rim
            else c = depth_at(fire, x - 1, y - 1) <= 0.f ? pal::silver : pal::grey;  // pale smoke, lit up-left
            // The smoke thins out: pale and see-through, so it reads as smoke on the night sky.
            if (frame >= 4 && h < 0.38f) c = with_alpha(c, frame == 5 ? 110 : 190);
            img.at(x, y) = c;
        }
    if (frame <= 3) outline(img, with_alpha(pal::red_dark, 200));

    // Debris flying outward.
    if (frame >= 1) {
        dice chips(21);
        for (int i = 0; i < 10; ++i) {
            const float a = chips.unit() * 6.2832f, speed = 0.8f + 0.5f * chips.unit();
            const float r = (5.f + 13.f * t) * speed;
            const int x = int(16.f + std::cos(a) * r), y = int(16.f + std::sin(a) * r + 6.f * t * t);
            const rgba c = i % 3 == 0 ? pal::yellow_light : i % 3 == 1 ? pal::orange : pal::shadow;
            put(img, x, y, c);
            if (i % 2 == 0 && frame < 5) put(img, x + 1, y, c);
        }
    }
    return img;
}

image shell_impact(int frame) {
    constexpr int w = 24, h = 16;
    const float t = float(frame) / 3.f;
    image img(w, h);
    const rgba light = rgb(236, 222, 200), body = rgb(190, 166, 140), shade = rgb(128, 104, 90);
    // Puffs of dust thrown out and up on both sides, settling back on the ground line.
    std::vector<blob> blobs = {{12.f, 12.5f - 5.f * t, 2.8f + 1.4f * t}, {12.f, 14.5f, 3.2f + 1.f * t}};
    for (int side : {-1, 1})
        for (int i = 0; i < 3; ++i) {
            const float k = float(i + 1) / 3.f;
            blobs.push_back({12.f + float(side) * k * (3.f + 7.5f * t), 14.f - (1.5f + 6.f * t) * (1.f - 0.55f * k),
                             (2.4f - 0.5f * k) * (0.8f + 0.6f * t)});
        }
    if (frame == 3)  // settling
        for (blob& b : blobs) {
            b.y = std::min(b.y + 3.f, 14.5f);
            b.r *= 0.8f;
        }
    puff(img, blobs, light, body, shade, frame == 3 ? 160 : 255);
    if (frame == 0) {  // the flash of the hit
        fill_circle(img, 12.f, 13.f, 2.5f, pal::yellow_light);
        fill_circle(img, 12.f, 13.5f, 1.4f, pal::bright);
    }
    // Chunks of the floor, drawn only where they fly clear of the dust.
    dice d(5);
    for (int i = 0; i < 8; ++i) {
        const float vx = (d.unit() - 0.5f) * 24.f, vy = -8.f - 10.f * d.unit();
        const float tt = 0.3f + 0.9f * t;
        const int x = int(12.f + vx * tt), y = int(14.f + vy * tt + 12.f * tt * tt);
        if (y < h - 1 && depth_at(blobs, x, y) <= 0.f) {
            put(img, x, y, i % 2 ? pal::brown : pal::slate);
            if (i % 3 == 0) put(img, x, y + 1, pal::brown_dark);
        }
    }
    return img;
}

image spark(int frame) {
    static const std::vector<std::string> frames[4] = {
        {"........",
         "........",
         "...ee...",
         "..eWWe..",
         "..eWWe..",
         "...ee...",
         "........",
         "........"},
        {"...yy...",
         "...ee...",
         "...WW...",
         "yeWWWWey",
         "yeWWWWey",
         "...WW...",
         "...ee...",
         "...yy..."},
        {"y..e...y",
         ".e....e.",
         "...WW...",
         "e.W..W.e",
         "..W..W..",
         "...WW...",
         ".e....e.",
         "y...e..y"},
        {"o......o",
         "........",
         "...y....",
         "........",
         "........",
         "....y...",
         "........",
         "o......o"},
    };
    return grid(frames[frame]);
}

image soft_glow() {
    image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.f;
            const float a = std::clamp(1.f - d, 0.f, 1.f);
            img.at(x, y) = with_alpha(pal::bright, int(std::lround(255.f * a * a)));
        }
    return img;
}

template <class F>
std::vector<image> make(int n, F f) {
    std::vector<image> out;
    for (int i = 0; i < n; ++i) out.push_back(f(i));
    return out;
}

}  // namespace

void build_effects(sprite_book& book) {
    book.add_frames("smoke", make(6, smoke), "smoke", 12.f, false);
    book.add_frames("explosion", make(6, explosion), "explosion", 14.f, false);
    book.add_frames("shell_impact", make(4, shell_impact), "shell_impact", 12.f, false);
    book.add_frames("spark", make(4, spark), "spark", 20.f, false);
    book.add("glow_soft", soft_glow());
}

// clang-format on
}  // namespace content::art
