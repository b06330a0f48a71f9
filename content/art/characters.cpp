// The four heroes, facing right, 14 × 18 frames (the body is about 12 px wide), plus portraits.
// Each frame is put together from layered text grids: back (cape, scarf), legs, torso, head,
// front (arm and weapon); then the whole silhouette gets one ink outline.
#include <map>

#include "content/art/builders.hpp"

namespace content::art {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace draw;
using rows = std::vector<std::string>;

// Row 0 and row 17 stay free of hero pixels, which leaves the ink outline a row above the head and
// below the feet. With no bob, the head takes rows 1 to 7, a five-row torso rows 8 to 12 and
// four-row legs rows 13 to 16. The offsets in frame() rely on these heights, so a taller head or
// torso grid shifts nothing and simply overlaps its neighbour.
constexpr int frame_w = 14, frame_h = 18;

// One grid to stamp with its top-left corner at (x, y). The pointer is borrowed from a hero or a
// legs table, which must outlive the compose() call; null means the hero has no such part.
struct layer {
    const rows* art;
    int x, y;
};

// Stamps the layers in list order, so a later one covers an earlier one, and skips null art.
image compose(const legend& colours, std::initializer_list<layer> layers, bool outlined) {
    image img(frame_w, frame_h);
    for (const layer& l : layers)
        if (l.art) blit(img, grid(*l.art, colours), l.x, l.y);
    // Outlining waits until the layers are merged; done per layer, it would draw ink lines between
    // head, torso and arm. portrait() passes false because it enlarges the body first and inks it
    // afterwards.
    if (outlined) outline(img, pal::ink);
    return img;
}

// Legs shared by every hero: L/F the near leg and foot, M/E the far ones.
const rows legs_stand = {
    "....MM.LL.....",
    "....MM.LL.....",
    "....MM.LL.....",
    "....EEE.FFF...",
};
// One row shorter than legs_stand. frame() lowers the rest of the body by one row for this pose,
// so the torso still meets the legs while the feet stay on row 16.
const rows legs_crouch = {
    "....MM.LL.....",
    "....MM.LL.....",
    "....EEE.FFF...",
};
// The stride is a four-step cycle: here the near leg reaches forward, in legs_run2 the far one
// does, and in the two grids between them one leg passes the other.
const rows legs_run0 = {
    ".....MMLL.....",
    "....MM..LL....",
    "...MM....LL...",
    "..EE.....FFF..",
};
// A passing step: the far foot is lifted and only the near foot touches the bottom row. It has
// three rows, like legs_run3, to match the one-row drop of the body in those poses.
const rows legs_run1 = {
    ".....MMLL.....",
    "...EMM.LL.....",
    ".......FFF....",
};
const rows legs_run2 = {
    ".....LLMM.....",
    "....LL..MM....",
    "...LL....MM...",
    "..FF.....EEE..",
};
const rows legs_run3 = {
    ".....LMM......",
    "...FLL.MM.....",
    ".......EEE....",
};
const rows legs_jump = {
    "....MMLLL.....",
    "....MM..LL....",
    "...EE..FF.....",
};
// Shared by the second jump frame and both gliding frames, so a change here shows in all three.
const rows legs_fall = {
    "....MM.LL.....",
    "...MM...LL....",
    "...EE....FF...",
};

// Numbered poses are successive frames of one animation. A new pose needs a case in frame() to get
// its own parts, and an entry in add_role() to reach the sprite book.
enum class pose { idle0, idle1, run0, run1, run2, run3, jump0, jump1, attack0, attack1, fly0, fly1 };

// All that sets one hero apart. The head is the same in every pose, whereas the other parts are
// looked up by name, so a hero only lists the variants it needs.
struct hero {
    legend colours;
    rows head;
    std::map<std::string, rows> parts;  // torso and arm variants, capes, scarves
    // Returns null for an unknown key, without adding an entry. A key that holds an empty grid is
    // found and gives a non-null pointer, a difference the mage's "none" entry depends on. The
    // pointer lasts as long as this hero's map entry.
    const rows* part(const std::string& key) const {
        auto it = parts.find(key);
        return it == parts.end() ? nullptr : &it->second;
    }
};

// Picks the layers of one pose. Parts a hero lacks fall back to its idle ones.
image frame(const hero& h, pose p, bool outlined = true) {
    // In these three poses the body sinks by one row. They are the ones with three-row standing or
    // running legs: the torso moves to rows 9 to 13 and the legs start at row 14.
    const bool bob = p == pose::idle1 || p == pose::run1 || p == pose::run3;
    const int up = bob ? 1 : 0;
    const rows* legs = &legs_stand;
    std::string torso = "torso", front = "front", back = "back", scarf = "scarf";
    switch (p) {
        case pose::idle0: break;
        case pose::idle1: legs = &legs_crouch; break;
        // Arms and back alternate between the a and b variants on every step, while the scarf
        // changes only after two, so the cloth moves at half the pace of the limbs.
        case pose::run0: scarf = "scarf_run"; legs = &legs_run0; front = "front_run_a"; back = "back_run_a"; break;
        case pose::run1: scarf = "scarf_run"; legs = &legs_run1; front = "front_run_b"; back = "back_run_b"; break;
        case pose::run2: scarf = "scarf_run2"; legs = &legs_run2; front = "front_run_a"; back = "back_run_a"; break;
        case pose::run3: scarf = "scarf_run2"; legs = &legs_run3; front = "front_run_b"; back = "back_run_b"; break;
        case pose::jump0: scarf = "scarf_jump"; legs = &legs_jump; front = "front_jump"; back = "back_jump"; break;
        case pose::jump1: scarf = "scarf_jump"; legs = &legs_fall; front = "front_jump"; back = "back_jump"; break;
        // Both attack frames keep the standing legs and add no bob, so only the arm and scarf
        // layers move during a strike.
        case pose::attack0: scarf = "scarf_run"; front = "front_attack0"; torso = "torso_attack"; break;
        case pose::attack1: scarf = "scarf_run"; front = "front_attack1"; torso = "torso_attack"; break;
        // The spread cape goes in the scarf slot because that slot starts at row 1, high enough
        // for it to rise above the shoulders, while the back slot starts at row 8. The key "none"
        // then finds the mage's empty grid. Were that entry removed, the lookup would fall back to
        // "back" and draw the hanging cape as well.
        case pose::fly0: scarf = "cape_fly0"; legs = &legs_fall; front = "front_fly"; back = "none"; break;
        case pose::fly1: scarf = "cape_fly1"; legs = &legs_fall; front = "front_fly"; back = "none"; break;
    }
    // Tries the pose's own key, then the idle key, and gives null if the hero has neither, which
    // compose() skips. For the knight in run1, "front_run_b" is found directly, while "back_run_b"
    // and "back" are both missing, so no back layer is drawn.
    auto pick = [&](const std::string& key, const std::string& fallback) {
        const rows* r = h.part(key);
        return r ? r : h.part(fallback);
    };
    // Legs are placed from the bottom up so that the feet end on row 16 whatever the grid's
    // height: four rows start at 18 - 1 - 4 = 13, three rows at 14.
    const int legs_y = frame_h - 1 - int(legs->size());
    // The order runs from farthest to nearest. Legs come before the torso so a long robe can hang
    // over them, and the front layer comes last so the arm and weapon cover the body. The legs
    // alone ignore `up`, which keeps the feet still while the body bobs.
    return compose(h.colours, {
        {pick(scarf, "scarf"), 0, 1 + up},
        {pick(back, "back"), 0, 8 + up},
        {legs, 0, legs_y},
        {pick(torso, "torso"), 0, 8 + up},
        {&h.head, 0, 1 + up},
        {pick(front, "front"), 0, 8 + up},
    }, outlined);
}

// --- player1: the young knight with a blaster -------------------------------------------------
hero knight() {
    // The values follow the member order of hero: colours, head, parts. Letters missing from the
    // colour table, such as R, w and K, rely on the ones grid() knows by itself. There is no
    // "front_run_a", so run0 and run2 reuse the idle arm, and "back_run_a" shows the far arm on
    // those two steps only.
    return {
        {{'a', pal::blue}, {'A', pal::blue_dark}, {'z', pal::blue_light}, {'x', pal::silver}, {'X', pal::grey},
         {'g', pal::grey}, {'G', pal::slate}, {'L', pal::slate}, {'M', pal::shadow}, {'F', pal::brown},
         {'E', pal::brown_dark}, {'v', rgb(40, 230, 255)}},
        {
            "....RRr.......",
            "...Rxxxxx.....",
            "...xwwxxxxX...",
            "...xwxxxxxxX..",
            "...xxxxKKvKX..",
            "...XxxxxxxXX..",
            "....XXXXXXX...",
        },
        {
            {"torso", {
                "....zaaaA.....",
                "....zaaaA.....",
                "....aaaaA.....",
                "....NNyNN.....",
                "....aaaaA.....",
            }},
            {"front", {
                "........za....",
                "........aA....",
                "........xgggv.",
                ".........GG...",
            }},
            {"back_run_a", {
                "..............",
                "...A..........",
                "...x..........",
            }},
            {"front_run_b", {
                "........za....",
                "........aA....",
                "........axgggv",
                "..........GG..",
            }},
            {"front_jump", {
                "........zaxgv.",
                "........aAgG..",
            }},
            {"front_attack0", {
                "........za....",
                "........aAxggv",
                "...........GG.",
            }},
            {"front_attack1", {
                "........za...W",
                ".......zaAxggW",
                "..........GG.W",
            }},
        },
    };
}

// --- player2: the ninja ---------------------------------------------------------------------
hero ninja() {
    // A variant replaces the whole scarf grid, so the x and N diagonal in its last three rows is
    // repeated in all four scarf grids; leave it out of one and it would vanish in those poses.
    // Moving it means editing all four alike.
    return {
        {{'n', pal::slate}, {'N', pal::shadow}, {'h', pal::grey}, {'L', pal::slate}, {'M', pal::shadow},
         {'F', pal::shadow}, {'E', rgb(34, 28, 48)}, {'x', pal::silver}, {'X', pal::grey}},
        {
            "....nnnn......",
            "...nhhnnn.....",
            "..rRRRRRRRR...",
            "...nnnssss....",
            "...nnnskss....",
            "...nnnNNNN....",
            "....nnNNN.....",
        },
        {
            {"scarf", {
                "..............",
                "..............",
                "..............",
                ".rr...........",
                ".r............",
                ".x............",
                "..N...........",
                "...N..........",
            }},
            {"scarf_run", {
                "..............",
                "..............",
                "rr............",
                "Rrr...........",
                "..............",
                ".x............",
                "..N...........",
                "...N..........",
            }},
            {"scarf_run2", {
                "..............",
                "..............",
                "..............",
                "rRr...........",
                "rr............",
                ".x............",
                "..N...........",
                "...N..........",
            }},
            {"scarf_jump", {
                "..............",
                "r.............",
                "rr............",
                ".rr...........",
                "..............",
                ".x............",
                "..N...........",
                "...N..........",
            }},
            {"torso", {
                "....nhnnN.....",
                "....nhnnN.....",
                "....RRRRr.....",
                "....nnnnN.....",
                "....nnnnN.....",
            }},
            {"front", {
                ".........n....",
                "........nns...",
                "..............",
            }},
            {"front_run_a", {
                "........n.....",
                "........nn....",
                ".........s....",
            }},
            {"front_jump", {
                "........nns...",
                "..............",
            }},
            {"front_attack0", {
                ".......n.x....",
                ".......nsXx...",
                ".........x....",
            }},
            {"front_attack1", {
                "..............",
                "........nnnns.",
            }},
        },
    };
}

// --- player3: the brawler monk with big fists ---------------------------------------------------
hero monk() {
    // The blank first row of the head pads it to seven rows, so this shorter head still meets the
    // torso without an offset of its own. The blank row in "front_run_b" adds to the bob: the top
    // of the fist is on row 8 in run0, and on row 9 + 1 = 10 in run1.
    return {
        {{'L', pal::orange_dark}, {'M', rgb(130, 52, 24)}, {'F', pal::skin}, {'E', pal::skin_dark},
         {'f', pal::red}, {'j', pal::red_dark}, {'i', pal::red_light}},
        {
            "..............",
            "....swsss.....",
            "...Sssssss....",
            "...SsssNNs....",
            "...Ssssksss...",
            "...SssssSs....",
            "....SSsss.....",
        },
        {
            {"torso", {
                "...ttooooO....",
                "...toooooO....",
                "....oooooO....",
                "....NNhNN.....",
                "....OOOOO.....",
            }},
            {"front", {
                ".........iif..",
                "........sfffj.",
                ".........fjj..",
            }},
            {"front_run_b", {
                "..............",
                ".........iif..",
                "........sfffj.",
                ".........fjj..",
            }},
            {"front_jump", {
                ".........iif..",
                ".........fffj.",
                "........sfjj..",
            }},
            {"front_attack0", {
                "..............",
                "iif...........",
                "fffj..........",
                "fjj...........",
            }},
            {"front_attack1", {
                ".........iif..",
                "......sssfffj.",
                ".........fjj..",
            }},
        },
    };
}

// --- player4: the mage with a cape --------------------------------------------------------------
hero mage() {
    // The torso has six rows, one more than the others, so its hem covers the top row of the legs.
    // Between the two gliding grids the cape's tip drops from row 4 to row 5 and its lower end
    // from row 12 to row 13. Legs and arm stay the same, so the flap comes from the cape alone.
    return {
        {{'L', pal::purple_dark}, {'M', rgb(54, 24, 90)}, {'F', pal::brown}, {'E', pal::brown_dark},
         {'C', pal::red}, {'D', pal::red_dark}},
        {
            "..Pu..........",
            "...Puu........",
            "....Pyyy......",
            "..PPuuuuuuq...",
            "....PPssss....",
            "....Psskss....",
            ".....wwww.....",
        },
        {
            {"back", {
                "...DC.........",
                "..DCC.........",
                "..DCC.........",
                "..DCC.........",
                ".DCCC.........",
                ".DCC..........",
                ".DC...........",
            }},
            // Gliding, the cape is held out behind the shoulders like a wing, and flaps.
            {"none", {}},
            {"cape_fly0", {
                "..............",
                "..............",
                "..............",
                ".D............",
                ".DC...........",
                ".DCC..........",
                ".DCCC.........",
                ".DCCCC........",
                ".DCCCC........",
                "..DCCC........",
                "..DDCC........",
                "....DC........",
            }},
            {"cape_fly1", {
                "..............",
                "..............",
                "..............",
                "..............",
                ".D............",
                ".DC...........",
                ".DCC..........",
                ".DCCCC........",
                ".DCCCC........",
                ".DCCCC........",
                "..DCCC........",
                "..DDCC........",
                "....DC........",
            }},
            {"torso", {
                "....PuuuP.....",
                "....PuuqP.....",
                "....PyyyP.....",
                "....PuuuP.....",
                "...PuuuuuP....",
                "...PPPPPPP....",
            }},
            {"front", {
                "........u.....",
                "........us....",
            }},
            {"front_attack0", {
                "........uusc..",
                "..........c...",
            }},
            {"front_attack1", {
                "........uuusW.",
                "...........W..",
            }},
            {"front_fly", {
                "..............",
                "........uuus..",
            }},
        },
    };
}

// The order of the list is the order of the frames in the animation.
std::vector<image> frames(const hero& h, std::initializer_list<pose> poses) {
    std::vector<image> out;
    for (pose p : poses) out.push_back(frame(h, p));
    return out;
}

// Frames and animation share one name made from the role, such as "player1_run", so a changed
// suffix here changes the name under which it is registered.
void add_role(sprite_book& book, const std::string& role, const hero& h, bool flies) {
    book.add_frames(role + "_idle", frames(h, {pose::idle0, pose::idle1}), role + "_idle", 2.f, true);
    book.add_frames(role + "_run", frames(h, {pose::run0, pose::run1, pose::run2, pose::run3}), role + "_run", 10.f,
                    true);
    book.add_frames(role + "_jump", frames(h, {pose::jump0, pose::jump1}), role + "_jump", 6.f, false);
    book.add_frames(role + "_attack", frames(h, {pose::attack0, pose::attack1}), role + "_attack", 12.f, false);
    // A hero without gliding parts would still yield pictures here, built from its idle parts, so
    // this flag is all that keeps a "_fly" animation from being added for it.
    if (flies) book.add_frames(role + "_fly", frames(h, {pose::fly0, pose::fly1}), role + "_fly", 6.f, true);
}

// Head and shoulders at twice the size, on a disc of the hero's colour, for the selection screen.
image portrait(const hero& h, rgba disc) {
    constexpr int size = 32;
    // The crop starts at (1, 1), where the head of the unbobbed idle pose begins. Scaling before
    // inking keeps the outline from being doubled in width along with the body.
    const image body = scale_nearest(crop(frame(h, pose::idle0, false), 1, 1, 12, 12), 2);
    image img(size, size);
    // The discs are painted from large to small. Radius 14 over radius 15 leaves a darker ring one
    // pixel wide, and the last two sit up and to the left as a highlight.
    fill_circle(img, 16.f, 16.f, 15.f, mix(disc, pal::ink, 0.45f));
    fill_circle(img, 16.f, 16.f, 14.f, disc);
    fill_circle(img, 14.f, 13.f, 10.f, mix(disc, pal::bright, 0.18f));
    fill_circle(img, 13.f, 11.f, 5.f, mix(disc, pal::bright, 0.32f));
    // The figure gets its own image so that outline() follows the hero; on `img` it would follow
    // the disc instead. It also lets the clipping below clear pixels without making holes in the
    // disc.
    image figure(size, size);
    blit(figure, body, 5, 5);
    outline(figure, pal::ink);
    // Keep the figure inside the disc, so the shoulders end at its rim.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres. Only rows below 16 are clipped, so a head or
            // hat may stick out over the upper rim. Pixel (5, 28) gives 10.5² + 12.5² = 266.5,
            // above 196, and is cleared; (16, 28) gives 156.5 and stays. Clipping after the
            // outline also trims the ink, so no line runs along the cut.
            const float dx = float(x) + 0.5f - 16.f, dy = float(y) + 0.5f - 16.f;
            if (dx * dx + dy * dy > 14.f * 14.f && y > 16) figure.at(x, y) = pal::clear;
        }
    blit(img, figure, 0, 0);
    return img;
}

}  // namespace

// Each hero is a temporary that lives until its call ends, which is long enough for the grid
// pointers passed to compose().
void build_characters(sprite_book& book) {
    add_role(book, "player1", knight(), false);
    add_role(book, "player2", ninja(), false);
    add_role(book, "player3", monk(), false);
    add_role(book, "player4", mage(), true);
    book.add("portrait_player1", portrait(knight(), pal::blue));
    book.add("portrait_player2", portrait(ninja(), pal::green));
    book.add("portrait_player3", portrait(monk(), pal::orange));
    book.add("portrait_player4", portrait(mage(), pal::purple));
}

// clang-format on
}  // namespace content::art
