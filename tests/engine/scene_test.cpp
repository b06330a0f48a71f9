/*
 * Drives a scene tick by tick and checks what its objects, components, handles, lookups and
 * transforms show from outside. Small components defined here do the observing: one writes its
 * hook calls into a journal, one counts updates, one throws. The journal is reached through a
 * global pointer that a journal_scope sets and clears, so a test of hook order makes that scope
 * before its scene and reads the lines between ticks. Each test builds its own scene, so no
 * objects carry over.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

using namespace engine;

namespace {

// Null outside a journal_scope; hooks that run then leave no line.
std::vector<std::string>* journal = nullptr;

struct recorder : component {
    std::string id;
    explicit recorder(std::string i = "r") : id(std::move(i)) {}
    void note(const char* what) {
        if (journal) journal->push_back(id + ":" + what);
    }
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
};

struct thrower : component {
    int updates_after_throw = 0;
    void update() override { throw std::runtime_error("boom"); }
};

struct counter : component {
    int updates = 0;
    void update() override { ++updates; }
};

// Scopes do not nest: the end of an inner one leaves the pointer null, not back at the outer one.
// Declared before the scene, it dies after it, so hooks run while the scene is torn down still
// have a vector to write to.
struct journal_scope {
    std::vector<std::string> lines;
    journal_scope() { journal = &lines; }
    ~journal_scope() { journal = nullptr; }
};

}  // namespace

TEST(SceneLifecycle, HooksRunInOrderAcrossTicks) {
    journal_scope j;
    scene s;
    prefab p{"thing", [](scene_object& o) { o.add_component<recorder>(); }};
    scene_object& obj = s.instantiate(p);
    // Both hooks run inside instantiate, before any tick; start waits for the first tick and comes
    // just before the first update.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:awake", "r:enable"}));
    s.tick();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update"}));
    j.lines.clear();
    obj.set_active(false);
    s.tick();
    obj.set_active(true);
    // No r:update between the two lines: the tick passed over the inactive object.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:disable", "r:enable"}));
    j.lines.clear();
    obj.destroy();
    s.tick();
    // destroy() does not stop the coming tick from updating the object; disable and destroy follow
    // after that update. No second r:start appears although the object was switched off and on, so
    // start runs once.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:update", "r:disable", "r:destroy"}));
}

TEST(SceneLifecycle, SettersAfterCloningAreInPlaceAtStart) {
    struct needs_value : component {
        // The -1 tells a start that did not run from one that ran before the setter, which would
        // leave 0.
        int value = 0, seen_at_start = -1;
        void start() override { seen_at_start = value; }
    };
    scene s;
    prefab p{"x", [](scene_object& o) { o.add_component<needs_value>(); }};
    auto& obj = s.instantiate(p);
    obj.get_component<needs_value>()->value = 7;
    s.tick();
    EXPECT_EQ(obj.get_component<needs_value>()->seen_at_start, 7);
}

TEST(SceneLifecycle, InactiveTemplateWakesOnFirstActivation) {
    journal_scope j;
    scene s;
    prefab p{"pooled", [](scene_object& o) {
                 o.add_component<recorder>();
                 // The object goes inactive while the prefab is still building it, so even awake
                 // is put off until the first activation.
                 o.set_active(false);
             }};
    auto& obj = s.instantiate(p);
    s.tick();
    EXPECT_TRUE(j.lines.empty());
    obj.set_active(true);
    s.tick();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update"}));
}

TEST(SceneLifecycle, DisabledComponentGetsNoUpdateButTakesCalls) {
    scene s;
    auto& obj = s.create("o");
    auto& c = obj.add_component<counter>();
    bool called = false;
    c.expose("poke", [&] { called = true; });
    s.tick();
    c.set_enabled(false);
    s.tick();
    // One update from the tick before the switch, none from the tick after it.
    EXPECT_EQ(c.updates, 1);
    EXPECT_TRUE(c.call_method("poke"));
    EXPECT_TRUE(called);
}

TEST(SceneDestruction, DestroyedObjectIsFoundLaterInTheTickAndGoneInTheNext) {
    struct destroyer : component {
        bool found_after = false;
        void update() override {
            if (auto* victim = owner_scene().find("victim")) {
                victim->destroy();
                // The lookup is repeated in the same update: a destroyed object must stay findable
                // until the tick ends.
                found_after = owner_scene().find("victim") != nullptr;
            }
        }
    };
    scene s;
    auto& a = s.create("killer").add_component<destroyer>();
    auto& victim = s.create("victim");
    // Taken before the tick, because the reference dangles once the object is gone, while the
    // handle turns false.
    auto h = victim.self();
    s.tick();
    EXPECT_TRUE(a.found_after);
    EXPECT_FALSE(h);  // gone at the end of that tick
    EXPECT_EQ(s.find("victim"), nullptr);
}

TEST(SceneDestruction, DelayedDestroyWaitsScaledTime) {
    scene s;
    auto h = s.create("later").self();
    h->destroy(0.5);
    // Alive after 29 ticks and gone after the 30th, which fits a step of 1/60 s: 30 / 60 = 0.5.
    for (int i = 0; i < 29; ++i) s.tick();
    EXPECT_TRUE(h);
    s.tick();
    EXPECT_FALSE(h);
    auto frozen = s.create("frozen").self();
    frozen->destroy(0.1);
    // At scale 0 no scaled time passes, so 100 ticks do not add up to the 0.1 s delay.
    s.set_time_scale(0);
    for (int i = 0; i < 100; ++i) s.tick();
    EXPECT_TRUE(frozen);
}

TEST(SceneDestruction, HandlesToComponentsAndChildrenReadEmpty) {
    scene s;
    auto& parent = s.create("block");
    auto& child = parent.add_child("crack");
    handle<counter> hc = handle_of(&child.add_component<counter>());
    auto hchild = child.self();
    EXPECT_TRUE(hc);
    parent.destroy();
    s.tick();
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hchild);
    EXPECT_EQ(hc.get(), nullptr);
    EXPECT_EQ(s.object_count(), 0u);
}

TEST(SceneFind, ByNameAndTagSeeActiveObjectsOnly) {
    scene s;
    auto& a = s.create("cube");
    a.set_tag("cube");
    auto& b = s.create("cube2");
    b.set_tag("cube");
    b.set_active(false);
    auto& game = s.create("Game");
    auto& player = game.add_child("player");
    EXPECT_EQ(s.find("player"), &player);
    EXPECT_EQ(s.find_all_with_tag("cube").size(), 1u);
    EXPECT_EQ(s.find("cube2"), nullptr);
    // Only the parent is switched off, yet find loses the child too: activity is inherited.
    // find_child, asked on the parent itself, still returns it.
    game.set_active(false);
    EXPECT_EQ(s.find("player"), nullptr);
    EXPECT_EQ(game.find_child("player"), &player);
}

TEST(SceneFind, ComponentLookupOnObjectAndChildren) {
    scene s;
    auto& root = s.create("root");
    auto& kid = root.add_child("kid");
    auto& grandkid = kid.add_child("grandkid");
    auto& c = grandkid.add_component<counter>();
    EXPECT_EQ(root.get_component<counter>(), nullptr);
    EXPECT_EQ(root.get_component_in_children<counter>(), &c);
    kid.set_active(false);
    EXPECT_EQ(root.get_component_in_children<counter>(), nullptr);
    // The flag lets the search enter inactive branches; the counter sits two levels down, below
    // the inactive kid.
    EXPECT_EQ(root.get_component_in_children<counter>(true), &c);
}

namespace {
struct shape : component {};
struct round_shape : shape {};
struct square_shape : shape {};
struct tagged {
    virtual ~tagged() = default;
};
struct tagged_shape : shape, tagged {};
}  // namespace

TEST(SceneFind, LookupsByBaseClassGiveTheSameAnswersEveryTime) {
    scene s;
    auto& a = s.create("a");
    auto& sq = a.add_component<square_shape>();
    auto& b = s.create("b");
    auto& rd = b.add_component<round_shape>();
    auto& tg = b.add_component<tagged_shape>();
    for (int again = 0; again < 2; ++again) {  // the second round uses the remembered answers
        EXPECT_EQ(a.get_component<shape>(), &sq);
        EXPECT_EQ(a.get_component<round_shape>(), nullptr);
        EXPECT_EQ(b.get_component<shape>(), &rd);  // the first that is one
        EXPECT_EQ(b.get_component<square_shape>(), nullptr);
        // The cast moves the pointer to the tagged part, which lies at another address than the
        // shape part. A lookup that returned the component's own address would fail here.
        EXPECT_EQ(b.get_component<tagged>(), static_cast<tagged*>(&tg));  // an interface beside
        EXPECT_EQ(b.get_component<tagged_shape>(), &tg);
        std::vector<shape*> all;
        // b has no children, so both results are its own components: the search starts at the
        // object itself.
        b.get_components_in_children(all);
        EXPECT_EQ(all.size(), 2u);
    }
}

TEST(SceneErrors, ExceptionInAHookIsLoggedWithTheObjectNameAndTheTickGoesOn) {
    scene s;
    s.create("bad").add_component<thrower>();
    auto& good = s.create("good").add_component<counter>();
    log_capture cap;
    s.tick();
    s.tick();
    // Two updates in two ticks: the throw in each tick ends neither that tick nor the next.
    EXPECT_EQ(good.updates, 2);
    EXPECT_TRUE(cap.contains("bad"));
    EXPECT_TRUE(cap.contains("boom"));
}

TEST(Transform, WorldValuesThroughParents) {
    scene s;
    auto& parent = s.create("p");
    parent.set_position({2, 1, 0});
    parent.set_local_scale({2, 2, 1});
    parent.set_rotation(quat::about_z(90));
    auto& child = parent.add_child("c");
    child.set_local_position({1, 0, 0});
    // Scale, then turn, then shift: (1,0,0) becomes (2,0,0), turned by 90 degrees (0,2,0), and
    // with the parent's (2,1,0) added (2,3,0).
    const vec3 w = child.position();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 3, 1e-5);
    // A world position is taken back through the parent: (-2,-1,0) unturned is (-1,2,0), and
    // divided by the scale 2 the local position is (-0.5,1,0).
    child.set_position({0, 0, 0});
    EXPECT_NEAR(child.position().x, 0, 1e-5);
    EXPECT_NEAR(child.position().y, 0, 1e-5);
    EXPECT_NEAR(child.lossy_scale().x, 2, 1e-6);
    // Reparenting keeps the world pose.
    child.set_parent(nullptr);
    EXPECT_NEAR(child.position().x, 0, 1e-5);
    EXPECT_NEAR(child.lossy_scale().x, 2, 1e-6);
}

TEST(Transform, EulerRoundTripAndMirror) {
    struct angles {
        float x, y, z;
    };
    for (auto a : {angles{0, 0, 45}, angles{0, 180, 0}, angles{30, 0, 270}, angles{0, 90, 10}}) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        const quat q = quat::euler(a.x, a.y, a.z);
        const quat r = quat::euler(q.to_euler().x, q.to_euler().y, q.to_euler().z);
        // Compares what the two rotations do to a vector, not their angles, since different angle
        // triples can name the same turn. Three different parts make a swapped or negated axis
        // show.
        const vec3 v1 = q.rotate({1, 2, 3}), v2 = r.rotate({1, 2, 3});
        EXPECT_NEAR(v1.x, v2.x, 1e-4);
        EXPECT_NEAR(v1.y, v2.y, 1e-4);
        EXPECT_NEAR(v1.z, v2.z, 1e-4);
    }
    // A turn about y by 180 degrees sends the x axis to -x: a mirrored sprite.
    EXPECT_NEAR(quat::euler(0, 180, 0).rotate({1, 0, 0}).x, -1, 1e-5);
}
