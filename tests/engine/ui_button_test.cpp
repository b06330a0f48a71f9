// Pointer routing to buttons, listeners, key bindings, sliders and scrollbars.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

using namespace engine;

namespace {

// A canvas on a 1280 × 720 target, so a canvas point (x, y) is the pixel (x, 720 - y).
struct UiInput : ::testing::Test {
    scene s;
    ui_system ui;
    // Owned by the scene. It is the default parent for the boxes below, so their coordinates are
    // measured from the canvas's lower left corner.
    scene_object* root = nullptr;
    std::vector<std::string> events;

    // input() hands out one state that outlives the fixture, so a key or finger left down by
    // another test would count as held here. Everything is let go first, and the new tick then
    // starts from that released state. The destructor does the same for whichever test comes next.
    UiInput() {
        input().release_all();
        input().begin_tick();
        root = &s.create("Canvas");
        root->add_component<canvas>();
    }
    ~UiInput() override {
        input().release_all();
        input().begin_tick();
    }

    // The corner passed to place is the centre minus half the size: centre {200, 200} with size
    // {100, 100} starts at {150, 150} and ends at {250, 250}. It is an offset from the parent's
    // lower left corner, so under a panel that doesn't start at {0, 0} the box is shifted by the
    // panel's corner.
    scene_object& box(const std::string& name, vec2 centre, vec2 size, scene_object* parent = nullptr) {
        scene_object& o = s.create(name, parent ? parent : root);
        o.add_component<ui_rect>().place({0, 0}, centre - size * 0.5f, size);
        return o;
    }
    // Each listener appends the button's name and the kind of event to events, so a test can
    // compare the exact order across several buttons. The name is captured by value because the
    // listeners outlive this call. Tests that want only their own click listeners remove these
    // first.
    button& make_button(const std::string& name, vec2 centre, vec2 size = {100, 100}, scene_object* parent = nullptr) {
        scene_object& o = box(name, centre, size, parent);
        o.add_component<ui_image>();
        auto& b = o.add_component<button>();
        b.on_press.add_listener([this, name] { events.push_back(name + " press"); });
        b.on_release.add_listener([this, name] { events.push_back(name + " release"); });
        b.on_click.add_listener([this, name] { events.push_back(name + " click"); });
        return b;
    }

    // Flips y, since input positions count from the top and canvas points from the bottom: {200,
    // 200} becomes the pixel {200, 520}.
    static vec2 px(vec2 c) { return {c.x, 720 - c.y}; }
    // One tick: feed the input, route it, run the scene.
    template <class Feed>
    void tick(Feed feed) {
        // The order matters. Input is fed after begin_tick so that it belongs to this tick, and it
        // is routed before the scene runs so that listeners have acted by the time components
        // update.
        input().begin_tick();
        feed(input());
        ui.process_input(s);
        s.tick();
    }
    void down(int id, vec2 c) {
        tick([&](input_state& in) { in.pointer_down(id, px(c)); });
    }
    void move(int id, vec2 c) {
        tick([&](input_state& in) { in.pointer_move(id, px(c)); });
    }
    void up(int id, vec2 c) {
        tick([&](input_state& in) { in.pointer_up(id, px(c)); });
    }
    void idle() {
        tick([](input_state&) {});
    }
};

using strings = std::vector<std::string>;

}  // namespace

TEST_F(UiInput, ButtonPressReleaseClickDependOnWherePointerGoesDownAndUp) {
    struct route {
        const char* what;
        vec2 press, release;
        strings expected;
    };
    // The button covers 150 to 250 on both axes. The first route lifts at {230, 180}, a different
    // point that is still inside; {600, 600} is well outside.
    const vec2 in{200, 200}, out{600, 600};
    const route routes[] = {
        {"inside to inside", in, in + vec2{30, -20}, {"A press", "A release", "A click"}},
        {"inside to outside", in, out, {"A press", "A release"}},
        {"outside to inside", out, in, {}},
    };
    make_button("A", in);
    for (const route& r : routes) {
        SCOPED_TRACE(r.what);
        events.clear();
        down(0, r.press);
        // The finger rests for a tick, so the release has to find a press that was routed two
        // ticks earlier.
        idle();
        up(0, r.release);
        EXPECT_EQ(events, r.expected);
    }
}

// Whether a click follows is decided by where the pointer is lifted, not by the path it took:
// leaving the rect neither releases the button nor cancels the press.
TEST_F(UiInput, ButtonClicksWhenPointerWandersOffAndComesBack) {
    make_button("A", {200, 200});
    down(0, {200, 200});
    move(0, {700, 500});
    move(0, {210, 190});
    up(0, {210, 190});
    EXPECT_EQ(events, (strings{"A press", "A release", "A click"}));
}

TEST_F(UiInput, TapWithinOneTickClicks) {
    make_button("A", {200, 200});
    // Press and lift arrive before a single routing pass, when the pointer is already up again.
    // Routing must therefore act on the events of the tick and not just on which pointers are down
    // at its end. The id is negative here, which must work like any other.
    tick([&](input_state& in) {
        in.pointer_down(-1, px({200, 200}));
        in.pointer_up(-1, px({200, 200}));
    });
    EXPECT_EQ(events, (strings{"A press", "A release", "A click"}));
}

// The button that took the press keeps the pointer until it is lifted. B sees neither a press when
// the finger slides onto it nor a release when the finger leaves the screen there.
TEST_F(UiInput, ReleaseOverAnotherButtonReleasesOnlyThePressedOne) {
    make_button("A", {200, 200});
    make_button("B", {400, 200});
    down(0, {200, 200});
    move(0, {400, 200});
    up(0, {400, 200});
    EXPECT_EQ(events, (strings{"A press", "A release"}));
}

TEST_F(UiInput, ClickRunsBeforeUpdateOfTheSameTick) {
    // Records, once per tick, whether the click had already happened when update ran.
    struct watcher : component {
        const bool* clicked = nullptr;
        std::vector<bool> seen;
        void update() override { seen.push_back(*clicked); }
    };
    bool clicked = false;
    make_button("A", {200, 200}).on_click.add_listener([&] { clicked = true; });
    auto& w = s.create("watcher").add_component<watcher>();
    // Must be set before the first tick, because update dereferences it.
    w.clicked = &clicked;
    idle();
    down(0, {200, 200});
    up(0, {200, 200});
    // One entry for each of the idle, down and up ticks. The last is true only because the click
    // listener ran before the update of the tick in which the finger was lifted.
    EXPECT_EQ(w.seen, (std::vector<bool>{false, false, true}));
}

TEST_F(UiInput, OnlyTheTopmostTargetUnderThePointerGetsThePress) {
    // Each case changes the upper panel or its button, then expects the press to reach the upper
    // button, fall through to the lower one, or be swallowed, which is the empty list. Switching
    // off a whole panel's input lets presses through, while a button that is merely unusable still
    // blocks what lies below.
    struct layering {
        const char* what;
        void (*arrange)(scene_object& upper_panel, button& upper);
        strings expected;
    };
    const layering cases[] = {
        {"upper on top", [](scene_object&, button&) {}, {"upper press"}},
        {"upper panel inactive", [](scene_object& p, button&) { p.set_active(false); }, {"lower press"}},
        {"upper panel at alpha 0",
         [](scene_object& p, button&) { p.add_component<group_opacity>(0.f); },
         {"lower press"}},
        {"upper panel faded but visible",
         [](scene_object& p, button&) { p.add_component<group_opacity>(0.05f); },
         {"upper press"}},
        {"upper panel not blocking",
         [](scene_object& p, button&) { p.add_component<group_opacity>().blocks_input = false; },
         {"lower press"}},
        {"upper panel not interactable",
         [](scene_object& p, button&) { p.add_component<group_opacity>().interactable = false; },
         {"lower press"}},
        {"upper button disabled, its image still blocks", [](scene_object&, button& b) { b.set_enabled(false); }, {}},
        {"upper button and its image disabled",
         [](scene_object&, button& b) {
             b.set_enabled(false);
             b.object().get_component<ui_image>()->set_enabled(false);
         },
         {"lower press"}},
        {"upper button not interactable swallows", [](scene_object&, button& b) { b.set_interactable(false); }, {}},
    };
    for (const layering& c : cases) {
        SCOPED_TRACE(c.what);
        // Both panels cover 100 to 500. A child's offset starts at the panel's corner, so both
        // buttons cover 200 to 400 and lie exactly over each other; the press at {210, 210} is
        // just inside them.
        scene_object& lower_panel = box("lower panel", {300, 300}, {400, 400});
        make_button("lower", {200, 200}, {200, 200}, &lower_panel);
        scene_object& upper_panel = box("upper panel", {300, 300}, {400, 400});
        // The panel's own image must not take presses, or it would block the lower button even in
        // the cases where the upper button is out of the way.
        upper_panel.add_component<ui_image>().raycast_target = false;
        button& upper = make_button("upper", {200, 200}, {200, 200}, &upper_panel);
        c.arrange(upper_panel, upper);
        idle();  // the panels stand a tick before the press
        events.clear();
        tick([&](input_state& in) { in.pointer_down(0, px({210, 210})); });
        // Lifting outside both buttons avoids a click. The release is still recorded, and the
        // filter below drops it.
        up(0, {600, 600});
        strings presses;
        for (auto& e : events)
            if (e.ends_with("press")) presses.push_back(e);
        EXPECT_EQ(presses, c.expected);
        lower_panel.destroy();
        upper_panel.destroy();
        // The tick carries out the destruction, so the next case, which reuses the same names and
        // places, doesn't find these panels still in the way.
        idle();
    }
}

// The window has an image but no button. It is created later and so lies on top, and its image
// alone is enough to take the press; with no button to receive it, nothing is recorded.
TEST_F(UiInput, PanelBackdropSwallowsPressesMeantForButtonsBelow) {
    make_button("below", {200, 200});
    box("window", {640, 360}, {1280, 720}).add_component<ui_image>();
    down(0, {200, 200});
    up(0, {200, 200});
    EXPECT_TRUE(events.empty());
}

TEST_F(UiInput, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
    // Creation order alone would put the later canvas on top. The sort order of 5 outranks the
    // default that canvas keeps, so the press goes to the first button although both cover {200,
    // 200}.
    root->get_component<canvas>()->sort_order = 5;
    make_button("first", {200, 200});
    scene_object& later = s.create("Later canvas");
    later.add_component<canvas>();
    scene_object& o = s.create("second", &later);
    o.add_component<ui_rect>().place({0, 0}, {150, 150}, {100, 100});
    o.add_component<button>().on_press.add_listener([&] { events.push_back("second press"); });
    down(0, {200, 200});
    EXPECT_EQ(events, (strings{"first press"}));
}

TEST_F(UiInput, PersistentListenersSurviveRemovingAllRunTimeOnes) {
    button& b = make_button("A", {200, 200});
    // Drops the fixture's own click listener, so that events holds just what this test adds.
    b.on_click.remove_all_listeners();
    b.on_click.add_persistent_listener([&] { events.push_back("editor"); });
    const auto first = b.on_click.add_listener([&] { events.push_back("first"); });
    b.on_click.add_listener([&] { events.push_back("second"); });
    b.on_click.invoke();
    EXPECT_EQ(events, (strings{"editor", "first", "second"}));

    events.clear();
    EXPECT_TRUE(b.on_click.remove_listener(first));
    // An id is good for one removal; a second attempt reports false and leaves the other listeners
    // alone.
    EXPECT_FALSE(b.on_click.remove_listener(first));
    b.on_click.invoke();
    EXPECT_EQ(events, (strings{"editor", "second"}));

    events.clear();
    b.on_click.remove_all_listeners();
    b.on_click.add_listener([&] { events.push_back("third"); });
    b.on_click.invoke();
    EXPECT_EQ(events, (strings{"editor", "third"}));
    // The two kinds are counted apart: the persistent listener is still there, and listener_count
    // covers the run-time one alone.
    EXPECT_EQ(b.on_click.persistent_count(), 1u);
    EXPECT_EQ(b.on_click.listener_count(), 1u);
}

TEST_F(UiInput, ListenersChangedDuringAClickTakeEffectSafely) {
    ui_event<> ev;
    // The ids exist only once add_listener has returned, so the callback captures these variables
    // by reference and reads them when it runs.
    ui_event<>::listener_id self = 0, later = 0;
    self = ev.add_listener([&] {
        events.push_back("self");
        // The callback removes itself while it is running and goes on using its captures
        // afterwards, so the event has to keep it alive until it returns.
        ev.remove_listener(self);
        ev.remove_listener(later);
        ev.add_listener([&] { events.push_back("added"); });
    });
    later = ev.add_listener([&] { events.push_back("later"); });
    ev.invoke();
    // A listener removed during a call no longer runs in that call, and one added during it waits
    // for the next. So "later" is missing here and "added" first shows up in the second invoke.
    EXPECT_EQ(events, (strings{"self"}));
    events.clear();
    ev.invoke();
    EXPECT_EQ(events, (strings{"added"}));
}

TEST_F(UiInput, ThrowingListenerIsLoggedAndTheOthersStillRun) {
    log_capture logs;
    button& b = make_button("Start", {200, 200});
    b.on_click.remove_all_listeners();
    b.on_click.add_listener([] { throw std::runtime_error("no listener for Big_Bang"); });
    b.on_click.add_listener([&] { events.push_back("after"); });
    events.clear();
    down(0, {200, 200});
    up(0, {200, 200});
    // The log entry must name the button as well as carry the exception's text, so that a failing
    // listener can be traced to its object.
    EXPECT_TRUE(logs.contains("Start"));
    EXPECT_TRUE(logs.contains("no listener for Big_Bang"));
    EXPECT_EQ(events.back(), "after");
}

TEST_F(UiInput, SeveralFingersHoldSeveralButtonsAtOnce) {
    make_button("run", {100, 100});
    make_button("jump", {1100, 100});
    make_button("attack", {1000, 250});
    down(0, {100, 100});
    down(1, {1100, 100});
    down(2, {1000, 250});
    down(3, {1100, 100});  // a second finger on a held button changes nothing
    // Fingers 1 and 3 both lift from the same button, yet the expected list holds one release and
    // one click for it. Finger 2 lifts far from its button, so "attack" gets a release without a
    // click.
    up(1, {1100, 100});
    up(3, {1100, 100});
    up(2, {0, 700});
    up(0, {100, 100});
    EXPECT_EQ(events,
              (strings{"run press", "jump press", "attack press", "jump release", "jump click", "attack release",
                       "run release", "run click"}));
}

TEST_F(UiInput, ButtonDeactivatedWhileHeldLetsGoSilently) {
    button& b = make_button("A", {200, 200});
    down(0, {200, 200});
    b.object().set_active(false);
    // The hold is dropped at once by the deactivation, without waiting for a tick. Activating the
    // button again doesn't bring it back, so the later lift finds nothing to release and adds no
    // event.
    EXPECT_FALSE(b.held());
    b.object().set_active(true);
    up(0, {200, 200});
    EXPECT_EQ(events, (strings{"A press"}));
}

TEST_F(UiInput, ReleaseMissedBetweenRoutedTicksStillLetsGoWithoutClick) {
    button& b = make_button("A", {200, 200});
    down(0, {200, 200});
    // Starts a tick by hand, without process_input. The following idle begins another tick, so the
    // router doesn't get this lift as an event; it can only notice that the pointer is no longer
    // down. It then lets go without a click, even though the lift was over the button.
    input().begin_tick();
    input().pointer_up(0, px({200, 200}));
    s.tick();  // this tick's input was never routed
    idle();
    EXPECT_FALSE(b.held());
    EXPECT_EQ(events, (strings{"A press", "A release"}));
}

TEST_F(UiInput, BoundKeysWorkTheButtonLikeAFinger) {
    button& jump = make_button("jump", {1100, 100});
    jump.bind_key(key::space);
    jump.bind_key(key::w);
    jump.bind_pad(pad_button::a);

    tick([](input_state& in) { in.press(key::space); });
    EXPECT_EQ(events, (strings{"jump press"}));
    tick([](input_state& in) { in.press(key::w); });  // already held by space
    // Space still holds the button, so letting go of the second key must not release it.
    tick([](input_state& in) { in.release(key::w); });
    EXPECT_EQ(events, (strings{"jump press"}));
    tick([](input_state& in) { in.release(key::space); });
    EXPECT_EQ(events, (strings{"jump press", "jump release", "jump click"}));

    events.clear();
    // As with a finger tap, a press and release within one tick must give the full sequence.
    tick([](input_state& in) {
        in.pad_press(pad_button::a);
        in.pad_release(pad_button::a);
    });
    EXPECT_EQ(events, (strings{"jump press", "jump release", "jump click"}));

    events.clear();
    // A finger and a key hold the button together, one inside the other's span. The overlap counts
    // as one press with one release and one click.
    down(0, {1100, 100});
    tick([](input_state& in) { in.press(key::space); });
    tick([](input_state& in) { in.release(key::space); });
    up(0, {1100, 100});
    EXPECT_EQ(events, (strings{"jump press", "jump release", "jump click"}));
}

TEST_F(UiInput, BoundKeysIgnoredWhereAFingerCouldNotPress) {
    struct blocker {
        const char* what;
        void (*apply)(button&);
    };
    const blocker blockers[] = {
        {"not interactable", [](button& b) { b.set_interactable(false); }},
        {"object inactive", [](button& b) { b.object().set_active(false); }},
        {"panel at alpha 0", [](button& b) { b.object().parent()->add_component<group_opacity>(0.f); }},
        {"panel not interactable",
         [](button& b) { b.object().parent()->add_component<group_opacity>().interactable = false; }},
    };
    for (const blocker& bl : blockers) {
        SCOPED_TRACE(bl.what);
        // The panel fills the canvas from {0, 0}, so the button's coordinates inside it are the
        // same as canvas coordinates. Two of the blockers act on this parent and not on the button
        // itself.
        scene_object& panel = box("panel", {640, 360}, {1280, 720});
        button& b = make_button("attack", {1000, 250}, {100, 100}, &panel);
        b.bind_key(key::j);
        bl.apply(b);
        events.clear();
        tick([](input_state& in) { in.press(key::j); });
        tick([](input_state& in) { in.release(key::j); });
        EXPECT_TRUE(events.empty());
        panel.destroy();
        idle();
    }
}

TEST_F(UiInput, KeyHeldButtonInAFadedOutPanelReleasesWithoutClick) {
    scene_object& panel = box("panel", {640, 360}, {1280, 720});
    button& b = make_button("attack", {1000, 250}, {100, 100}, &panel);
    b.bind_key(key::j);
    tick([](input_state& in) { in.press(key::j); });
    // Fading the panel after the press doesn't leave the button stuck: the key's release still
    // lets it go, but a click is withheld because the button can no longer be reached at that
    // moment.
    panel.add_component<group_opacity>(0.f);
    tick([](input_state& in) { in.release(key::j); });
    EXPECT_EQ(events, (strings{"attack press", "attack release"}));
}

TEST_F(UiInput, SliderFollowsTheDraggingPointer) {
    scene_object& o = box("volume", {640, 360}, {400, 40});
    auto& sl = o.add_component<slider>();
    scene_object& fill = box("fill", {0, 0}, {0, 0}, &o);
    fill.get_component<ui_rect>()->stretch();
    sl.set_fill(*fill.get_component<ui_rect>());
    std::vector<float> seen;
    sl.on_value_changed.add_listener([&](float v) { seen.push_back(v); });

    // The track runs from x 440 to 840, so 540 gives (540 - 440) / 400 = 0.25. The fill shows the
    // value through its right anchor.
    down(0, {540, 360});  // a quarter along
    EXPECT_FLOAT_EQ(sl.value(), 0.25f);
    EXPECT_FLOAT_EQ(fill.get_component<ui_rect>()->anchor_max.x, 0.25f);
    move(0, {2000, 100});  // far past the right end, off the slider
    // The drag goes on outside the slider's rect, and the value is clamped to the end of the
    // range.
    EXPECT_FLOAT_EQ(sl.value(), 1.f);
    idle();  // held still: no new value
    up(0, {2000, 100});
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.f}));

    sl.set_value_without_notify(0.5f);
    // The value is already 0.5 from the silent call, so setting it again is no change and must not
    // notify; seen keeps its two entries.
    sl.set_value(0.5f);
    EXPECT_EQ(seen.size(), 2u);
    sl.set_range(0, 10);
    sl.set_whole_numbers(true);
    // 0.66 of the way along a range of 0 to 10 is 6.6, which whole numbers round to 7.
    down(0, {440 + 400 * 0.66f, 360});
    EXPECT_FLOAT_EQ(sl.value(), 7.f);
    // Lifting at the far left must not move the slider: the value is still 7 in the last check.
    up(0, {0, 0});

    sl.interactable = false;
    // The left end would give 0 if the slider still took input.
    down(0, {440, 360});
    EXPECT_FLOAT_EQ(sl.value(), 7.f);
}

TEST_F(UiInput, ScrollbarDragsItsHandleAlongTheTrack) {
    scene_object& o = box("Scrollbar Vertical", {1000, 360}, {20, 400});  // track y 160..560
    auto& bar = o.add_component<scrollbar>();
    scene_object& h = box("handle", {0, 0}, {0, 0}, &o);
    h.get_component<ui_rect>()->stretch();
    bar.set_handle(*h.get_component<ui_rect>());
    bar.set_size(0.25f);  // the handle is 100 high; 300 of travel
    bar.set_value(1);
    // Value 1 is the top of the track: the handle covers 460 to 560.
    EXPECT_FLOAT_EQ(h.get_component<ui_rect>()->rect().max.y, 560.f);
    std::vector<float> seen;
    bar.on_value_changed.add_listener([&](float v) { seen.push_back(v); });

    // Grabbing the handle keeps the distance between pointer and handle, so the press itself
    // changes no value.
    down(0, {1000, 540});  // on the handle, 80 above its bottom
    EXPECT_TRUE(seen.empty());
    // The handle's bottom goes from 460 to 310, and (310 - 160) / 300 = 0.5.
    move(0, {1000, 390});  // 150 down: half the travel
    EXPECT_NEAR(bar.value(), 0.5f, 1e-5);
    move(0, {1000, -500});
    EXPECT_FLOAT_EQ(bar.value(), 0.f);
    up(0, {1000, -500});

    // The handle now lies at the bottom, 160 to 260. Centred on 510 it covers 460 to 560, which is
    // value 1 again.
    down(0, {1000, 510});  // on the track above the handle: the handle centres there
    EXPECT_NEAR(bar.value(), (510 - 50 - 160) / 300.f, 1e-5);
    up(0, {1000, 510});

    // A full-size handle leaves no travel, so there is no distance to divide by and a press must
    // leave the value as it was.
    bar.set_size(1);
    const float before = bar.value();
    down(0, {1000, 200});
    EXPECT_FLOAT_EQ(bar.value(), before);
}

TEST_F(UiInput, ScrollViewMovesItsContentWithTheScrollbarAndWithDrags) {
    scene_object& view = box("viewport", {640, 360}, {400, 200});  // y 260..460
    auto& sv = view.add_component<scroll_view>();
    scene_object& content = s.create("content", &view);
    // Anchored to the top centre of the viewport, so the content's top edge starts level with the
    // viewport's, at 460, and the rest hangs out below.
    content.add_component<ui_rect>().place({0.5f, 1}, {0, 0}, {400, 600});  // 400 of travel
    sv.set_content(*content.get_component<ui_rect>());
    scene_object& bar_obj = box("Scrollbar Vertical", {900, 360}, {20, 200});
    auto& bar = bar_obj.add_component<scrollbar>();
    sv.set_scrollbar(bar);
    bar.on_value_changed.remove_all_listeners();  // the link is not a run-time listener
    // The handle's share is the visible part of the content, 200 of 600.
    EXPECT_FLOAT_EQ(bar.size(), 1.f / 3);
    EXPECT_FLOAT_EQ(content.get_component<ui_rect>()->rect().max.y, 460);

    // Value 1 is the top, so 0.25 means three quarters of the 400 of travel: the content moves up
    // by 300.
    bar.set_value(0.25f);
    EXPECT_FLOAT_EQ(content.get_component<ui_rect>()->rect().max.y, 460 + 300);

    bar.set_value(0.5f);
    down(0, {640, 300});
    // Dragging the content moves the bar as well: 0.5 - 100 / 400 = 0.25. The link has to work in
    // both directions.
    move(0, {640, 400});  // up by 100: a quarter of the travel further down
    EXPECT_NEAR(sv.position(), 0.25f, 1e-5);
    EXPECT_NEAR(bar.value(), 0.25f, 1e-5);
    up(0, {640, 400});

    bar.set_value(1);  // closing the panel scrolls back to the top
    EXPECT_FLOAT_EQ(content.get_component<ui_rect>()->rect().max.y, 460);
}

// A small button's reach: a press around it within `min_hit` reaches it, over graphics drawn
// under it, but never a press on another button's own rect.
TEST_F(UiInput, ASmallButtonsReachTakesPressesAroundItButNotOnItsNeighbour) {
    auto& under = box("panel", {300, 300}, {500, 400});
    under.add_component<ui_image>();
    for (const char* name : {"upper", "lower"}) {
        // The rects cover y 330 to 370 for "upper" and 280 to 320 for "lower". With a least height
        // of 88 their reaches are 306 to 394 and 256 to 344, so they overlap from 306 to 344, and
        // each reach also covers part of the other button's rect. The width of 100 already exceeds
        // 88, so nothing is gained sideways.
        button& b = make_button(name, {200, name[0] == 'u' ? 350.f : 300.f}, {100, 40});
        b.min_hit = {88, 88};
    }
    make_button("plain", {450, 300}, {100, 40});
    // An expected name stands for a full press, release and click on that button and no event from
    // another one. Points with "" lie on the panel, whose image takes the press without recording
    // anything.
    const struct {
        vec2 at;
        const char* clicked;  // "" for none
    } cases[] = {
        {{200, 315}, "lower"},  // its rect, though inside the reach of the upper one (drawn over it)
        {{200, 262}, "lower"},  // its reach below it
        {{200, 333}, "upper"},  // the upper one's rect, though inside the lower one's reach
        {{200, 388}, "upper"}, {{200, 410}, ""},  // its reach above it, and beyond
        {{450, 315}, "plain"}, {{450, 330}, ""},  // no reach asked for: its rect alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        events.clear();
        down(1, c.at);
        up(1, c.at);
        const std::string want = c.clicked;
        EXPECT_EQ(events, want.empty() ? strings{} : strings({want + " press", want + " release", want + " click"}));
    }
}
