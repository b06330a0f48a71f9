/*
 * Runs small scenes through a physics world built on Box2D and checks what game components see of
 * it: positions, contact callbacks, and answers to ray, box and point queries. Most tests place
 * boxes with one helper, which also gives each box a component that writes down its contacts, then
 * advance the scene by a fixed number of ticks and count the entries. A contact is reported as one
 * enter and then one stay for each later tick, so the exact counts depend on the number of ticks.
 * Gravity is switched off where falling would spoil the geometry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/physics/world.hpp"

using namespace engine;

namespace {

// Writes each contact as kind and name of the other object, such as "solid_enter:floor". The tests
// count these strings, so object names must differ within a scene.
struct contact_log : component {
    std::vector<std::string> events;
    void on_trigger_enter(collider& o) override { events.push_back("trigger_enter:" + o.object().name()); }
    void on_trigger_stay(collider& o) override { events.push_back("trigger_stay:" + o.object().name()); }
    void on_collision_enter(const collision& c) override {
        events.push_back("solid_enter:" + c.other->object().name());
    }
    void on_collision_stay(const collision& c) override { events.push_back("solid_stay:" + c.other->object().name()); }
    int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

// The position is the centre, so a box of size 1 at y 0.5 stands on y 0. A fixed box gets a
// collider without a rigid_body, so get_component<rigid_body>() must not be used on it.
scene_object& make_box(scene& s, const std::string& name, vec2 pos, body_type type, bool trigger = false,
                       vec2 size = {1, 1}, int layer = 8) {
    auto& o = s.create(name);
    o.set_layer(layer);
    o.set_position({pos.x, pos.y, 0});
    if (type != body_type::fixed) o.add_component<rigid_body>().set_type(type);
    auto& c = o.add_component<box_collider>();
    c.set_size(size);
    c.set_trigger(trigger);
    o.add_component<contact_log>();
    return o;
}

void run(scene& s, int ticks) {
    for (int i = 0; i < ticks; ++i) s.tick();
}

}  // namespace

TEST(Physics, BoxFallsAndRestsOnTheFloor) {
    scene s;
    // Centre -0.5 and height 1 put the top of the floor at y 0, so the unit box comes to rest with
    // its centre at 0.5.
    make_box(s, "floor", {0, -0.5f}, body_type::fixed, false, {20, 1});
    auto& box = make_box(s, "box", {0, 3}, body_type::dynamic);
    run(s, 240);
    EXPECT_NEAR(box.position().y, 0.5f, 0.03f);
    auto* log = box.get_component<contact_log>();
    // Exactly one enter shows that the contact was not lost and found again while the box settled.
    EXPECT_EQ(log->count("solid_enter:floor"), 1);
    EXPECT_GT(log->count("solid_stay:floor"), 10);
    // The floor was told too.
    EXPECT_EQ(s.find("floor")->get_component<contact_log>()->count("solid_enter:box"), 1);
}

TEST(Physics, DefaultMassAndContinuousForce) {
    scene s;
    s.physics().set_gravity({0, 0});
    auto& o = make_box(s, "b", {0, 0}, body_type::dynamic, false, {2, 2});
    auto* rb = o.get_component<rigid_body>();
    // The mass does not come from the size: this box has an area of 4, and still has the default
    // mass.
    EXPECT_FLOAT_EQ(rb->mass(), 5.f / 6.f);
    s.tick();
    // One step of force 700 on mass 5/6 at 1/60 s: dv = 700 / 60 / (5/6) = 14.
    rb->add_force({700, 0});
    s.tick();
    EXPECT_NEAR(rb->velocity().x, 14.f, 0.01f);
}

TEST(Physics, GravityScaleAndVelocity) {
    scene s;
    auto& floaty = make_box(s, "f", {0, 0}, body_type::dynamic);
    floaty.get_component<rigid_body>()->set_gravity_scale(0);
    floaty.get_component<rigid_body>()->set_velocity({3, 0});
    run(s, 60);
    // Speed 3 for 60 ticks of 1/60 s is 3 units.
    EXPECT_NEAR(floaty.position().x, 3, 0.06f);
    EXPECT_NEAR(floaty.position().y, 0, 1e-4f);
}

TEST(Physics, TriggerTurnedSolidAndBackBeginsNewContacts) {
    scene s;
    s.physics().set_gravity({0, 0});
    auto& a = make_box(s, "a", {0, 0}, body_type::dynamic, true);
    make_box(s, "b", {0.5f, 0}, body_type::fixed, false);
    run(s, 3);
    auto* log = a.get_component<contact_log>();
    EXPECT_EQ(log->count("trigger_enter:b"), 1);
    // Three ticks: the first reports the enter, the other two a stay each.
    EXPECT_EQ(log->count("trigger_stay:b"), 2);
    // Switching the kind under a lasting overlap must end the old contact and begin one of the new
    // kind in the next tick, although neither box has been moved.
    a.get_component<box_collider>()->set_trigger(false);
    run(s, 1);
    EXPECT_EQ(log->count("solid_enter:b"), 1);
    a.get_component<box_collider>()->set_trigger(true);
    run(s, 1);
    EXPECT_EQ(log->count("trigger_enter:b"), 2);  // began again after the switch
}

TEST(Physics, LayerMatrixDecidesWhatTouches) {
    scene s;
    s.physics().set_gravity({0, 0});
    // Layers 8 and 9 ignore each other, while 8 and 10 still touch, which shows that the setting
    // works per pair.
    s.physics().set_layers_collide(8, 9, false);
    auto& a = make_box(s, "a", {0, 0}, body_type::dynamic, true, {1, 1}, 8);
    make_box(s, "b", {0.2f, 0}, body_type::dynamic, false, {1, 1}, 9);
    make_box(s, "c", {-0.2f, 0}, body_type::dynamic, false, {1, 1}, 10);
    run(s, 2);
    auto* log = a.get_component<contact_log>();
    EXPECT_EQ(log->count("trigger_enter:b"), 0);
    EXPECT_EQ(log->count("trigger_enter:c"), 1);
    // The boxes already overlap when the pair is allowed again; the contact must begin without
    // anything leaving and entering first.
    s.physics().set_layers_collide(8, 9, true);
    run(s, 2);
    EXPECT_EQ(log->count("trigger_enter:b"), 1);
}

TEST(Physics, DisabledColliderAndInactiveObjectLeavePhysics) {
    scene s;
    s.physics().set_gravity({0, 0});
    auto& a = make_box(s, "a", {0, 0}, body_type::dynamic, true);
    auto& b = make_box(s, "b", {0.3f, 0}, body_type::fixed);
    run(s, 1);
    auto* log = a.get_component<contact_log>();
    ASSERT_EQ(log->count("trigger_enter:b"), 1);
    // Takes effect before the next step, so not even one stay is counted, and rays pass through as
    // well.
    b.get_component<box_collider>()->set_enabled(false);
    run(s, 2);
    EXPECT_EQ(log->count("trigger_stay:b"), 0);
    EXPECT_FALSE(s.physics().raycast({0.3f, 5}, {0, -1}, 10, layer_bit(8) & ~0u).col ==
                 b.get_component<box_collider>());
    // Enabling it again begins a second contact instead of resuming the first, hence 2.
    b.get_component<box_collider>()->set_enabled(true);
    run(s, 1);
    EXPECT_EQ(log->count("trigger_enter:b"), 2);
    const int bodies = s.physics().body_count();
    // The body leaves the world at once, without waiting for a tick, and is back as soon as the
    // object is active.
    a.set_active(false);
    EXPECT_EQ(s.physics().body_count(), bodies - 1);
    a.set_active(true);
    EXPECT_EQ(s.physics().body_count(), bodies);
}

TEST(Physics, RaysSeeTriggersReportAnOriginInsideAndTakeTheFirstHit) {
    scene s;
    auto& near_block = make_box(s, "near", {0, -2}, body_type::fixed, true);
    make_box(s, "far", {0, -4}, body_type::fixed);
    make_box(s, "coin", {0, -1}, body_type::fixed, false, {0.5f, 0.5f}, 10);
    // The mask leaves out the coin, which is the nearest box on the ray. The next one has its top
    // at -2 + 0.5 = -1.5, so the distance is 1.5.
    auto first = s.physics().raycast({0, 0}, {0, -1}, 10, ~layer_bit(10));
    ASSERT_TRUE(first);
    EXPECT_EQ(&first.col->object(), &near_block);  // a trigger, and nearer than "far"
    EXPECT_NEAR(first.distance, 1.5f, 1e-3f);
    // Starts within the block, which is reported with distance 0 instead of being passed over.
    auto inside = s.physics().raycast({0.1f, -2.1f}, {1, 0}, 0.5f);
    ASSERT_TRUE(inside);
    EXPECT_EQ(&inside.col->object(), &near_block);
    EXPECT_EQ(inside.distance, 0.f);
    EXPECT_FALSE(s.physics().raycast({5, 0}, {0, -1}, 10));
    EXPECT_FALSE(s.physics().raycast({0, 0}, {0, 0}, 10));  // no direction: no hit, no abort
    EXPECT_TRUE(s.physics().raycast({0, 0}, {0, -1}, 10));
}

TEST(Physics, BoxTestSeesOnlyRealOverlapsOnTheMaskedLayers) {
    scene s;
    make_box(s, "block", {0, 0}, body_type::fixed);  // spans -0.5..0.5
    make_box(s, "coin", {3, 0}, body_type::fixed, false, {0.5f, 0.5f}, 10);
    // One row per query: the two corners, the layers looked at, and whether anything should be
    // found. The third and fourth rows use the same corners over the coin and differ only in the
    // mask.
    struct probe {
        vec2 lo, hi;
        layer_mask mask;
        bool seen;
    };
    for (const probe& p :
         {probe{{0.4f, 0.4f}, {0.6f, 0.6f}, default_ray_mask, true},
          probe{{0.55f, -0.1f}, {0.7f, 0.1f}, default_ray_mask, false},  // inside Box2D's margin only
          probe{{2.9f, -0.1f}, {3.1f, 0.1f}, default_ray_mask, true},
          probe{{2.9f, -0.1f}, {3.1f, 0.1f}, ~layer_bit(10), false}, probe{{-5, 4}, {5, 5}, default_ray_mask, false}})
        EXPECT_EQ(s.physics().any_in_box(p.lo, p.hi, p.mask), p.seen) << p.lo.x << "," << p.lo.y;
}

TEST(Physics, HiddenLayersAreSeenThroughByEveryQuery) {
    scene s;
    // Hiding is stronger than the mask: the queries below ask for all layers with ~0u and still
    // must not see layer 20.
    s.physics().set_ray_hidden_layers(layer_bit(20));
    make_box(s, "sensor", {0, 0}, body_type::fixed, true, {1.2f, 1.2f}, 20);
    make_box(s, "block", {0, 0}, body_type::fixed, false, {1, 1}, 8);
    // From inside the sensor, outside the block: the ray goes on to the block.
    const auto hit = s.physics().raycast({0.55f, 0}, {-1, 0}, 0.1f, ~0u);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.col->object().name(), "block");
    // The sensor reaches to 0.6 and the block to 0.5, so from x 0.55 the block's side is 0.05
    // away. The two queries after this look at the strip between them and must find nothing.
    EXPECT_NEAR(hit.distance, 0.05f, 1e-3f);
    EXPECT_FALSE(s.physics().any_in_box({0.52f, -0.1f}, {0.58f, 0.1f}, ~0u));
    EXPECT_TRUE(s.physics().overlap_point({0.55f, 0}, ~0u).empty());
}

TEST(Physics, BodyFollowsTransformWritesAndCollidersFollowScale) {
    scene s;
    s.physics().set_gravity({0, 0});
    auto& o = make_box(s, "o", {0, 0}, body_type::dynamic, true);
    o.set_position({5, 5, 0});
    // Asked before any tick has run: the query must already see the new place. The tick after it
    // checks that the step does not put the object back where its body was.
    EXPECT_TRUE(s.physics().raycast({5, 6}, {0, -1}, 2));
    run(s, 1);
    EXPECT_NEAR(o.position().x, 5, 1e-4f);
    o.set_local_scale({3, 3, 1});
    auto hit = s.physics().raycast({5, 8}, {0, -1}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);  // half of the scaled size 3 is 1.5 below 8 - 5
    // The scale changes the shape but not the mass, although the area is now nine times as large.
    EXPECT_FLOAT_EQ(o.get_component<rigid_body>()->mass(), 5.f / 6.f);

    // A static collider moved by its parent moves too.
    auto& parent = s.create("parent");
    // Has a collider but no rigid_body on itself or its parent, and its own position is not
    // written; moving the parent must be enough.
    auto& child = parent.add_child("sensor");
    child.add_component<box_collider>();
    parent.set_position({-5, 0, 0});
    EXPECT_TRUE(s.physics().raycast({-5, 2}, {0, -1}, 3));
}

TEST(Physics, ChildColliderReportsToItsOwnObject) {
    scene s;
    s.physics().set_gravity({0, 0});
    auto& bomb = make_box(s, "bomb", {0, 0}, body_type::dynamic);
    auto& sensor = bomb.add_child("sensor");
    sensor.add_component<box_collider>().set_trigger(true);
    // Reaches 1.5 from the centre, while the bomb's own box reaches 0.5. The other box begins at
    // 1.2 - 0.5 = 0.7, so it touches the sensor and not the bomb.
    sensor.get_component<box_collider>()->set_size({3, 3});
    auto& sensor_log = sensor.add_component<contact_log>();
    make_box(s, "other", {1.2f, 0}, body_type::fixed, true);
    run(s, 2);
    EXPECT_EQ(sensor_log.count("trigger_enter:other"), 1);
    EXPECT_EQ(bomb.get_component<contact_log>()->count("trigger_enter:other"), 0);
    // The sensor moves with the bomb's body.
    bomb.get_component<rigid_body>()->set_velocity({0, 10});
    run(s, 30);
    EXPECT_NEAR(sensor.position().y, bomb.position().y, 1e-4f);
    // 1.4 above the centre is outside the bomb's box and inside the sensor's, so a hit proves that
    // the sensor's shape travelled along.
    EXPECT_TRUE(s.physics().raycast({0, bomb.position().y + 1.4f}, {1, 0}, 0.1f));
}

TEST(Physics, SleepingPairsStillPersist) {
    scene s;
    make_box(s, "floor", {0, -0.5f}, body_type::fixed, false, {20, 1});
    auto& box = make_box(s, "box", {0, 0.6f}, body_type::dynamic);
    run(s, 300);  // long enough to fall asleep
    EXPECT_FALSE(box.get_component<rigid_body>()->is_awake());
    auto* log = box.get_component<contact_log>();
    // Box2D leaves a sleeping body out of its work, but the game is still owed one stay per tick:
    // ten more ticks must add exactly ten.
    const int before = log->count("solid_stay:floor");
    run(s, 10);
    EXPECT_EQ(log->count("solid_stay:floor"), before + 10);
}

TEST(Physics, EveryComponentHearsAContactThatDestroysItsObject) {
    struct self_destroyer : component {
        void on_trigger_enter(collider&) override { object().destroy(); }
    };
    struct listener : component {
        int* heard = nullptr;
        void on_trigger_enter(collider&) override { ++*heard; }
    };
    scene s;
    s.physics().set_gravity({0, 0});
    auto& a = make_box(s, "a", {0, 0}, body_type::dynamic, true);
    auto& b = make_box(s, "b", {0.2f, 0}, body_type::fixed);
    // Added before the listener, so the object has already asked to be destroyed when the
    // listener's turn comes.
    b.add_component<self_destroyer>();
    int heard = 0;
    // The count lives in the test, since the component is gone by the time it is read.
    b.add_component<listener>().heard = &heard;
    // A handle that turns false once the object is gone; the reference b must not be used after
    // that.
    auto hb = b.self();
    run(s, 1);
    EXPECT_EQ(heard, 1);  // after the destroyer, and still told
    EXPECT_FALSE(hb);  // gone at the end of the tick
    run(s, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(a.get_component<contact_log>()->count("trigger_stay:b"), 0);
}

TEST(Physics, DestroyedDuringDeliveryHearsThisStepThenNothing) {
    struct killer : component {
        void on_trigger_enter(collider& o) override { o.object().destroy(); }
    };
    struct listener : component {
        int* heard = nullptr;
        void on_trigger_enter(collider&) override { ++*heard; }
        void on_trigger_stay(collider&) override { ++*heard; }
    };
    scene s;
    s.physics().set_gravity({0, 0});
    // Overlaps both boxes from the start, so one step reports two contacts, and the killer acts
    // while these are still being handed out.
    auto& a = make_box(s, "a", {0, 0}, body_type::dynamic, true);
    a.add_component<killer>();
    // Two overlapping boxes: "a" destroys each as it is told of it.
    int heard = 0;
    auto& b = make_box(s, "b", {0.2f, 0}, body_type::fixed);
    b.add_component<listener>().heard = &heard;
    auto& c = make_box(s, "c", {-0.2f, 0}, body_type::fixed);
    c.add_component<listener>().heard = &heard;
    auto hb = b.self(), hc = c.self();
    run(s, 1);
    EXPECT_EQ(heard, 2);  // both heard the step in which they were destroyed
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hc);
    // Nothing more may arrive: a stay for either box would raise the count above 2.
    run(s, 1);
    EXPECT_EQ(heard, 2);
}

// Box2D's world remembers the bodies that came and went (its broad phase numbers and tree):
// a pile dropped after other bodies were made and removed lands differently, to the last bit,
// from one dropped into a fresh world. After a restart the pile lands the same either way,
// and a body resting through the restart goes on resting, its contact kept (no new begin).
TEST(Physics, ARestartedWorldPlaysAsAFreshOneWhateverCameBefore) {
    // Builds the same pile each time and returns x, y and rotation of its 12 boxes, 36 numbers.
    // The flags choose whether other bodies came and went before it, and whether the world is
    // restarted just ahead of it.
    auto pile = [](bool history, bool restart) {
        scene s;
        make_box(s, "floor", {0, -0.5f}, body_type::fixed, false, {20, 1});
        // Stands at x -8, away from the pile, and has settled before anything else happens, so a
        // second enter could only come from the restart or the passing bodies.
        auto& resting = make_box(s, "resting", {-8, 0.5f}, body_type::dynamic);
        run(s, 120);
        if (history) {
            std::vector<scene_object*> gone;
            for (int i = 0; i < 40; ++i)
                gone.push_back(&make_box(s, "old" + std::to_string(i), {float(i % 9) - 4, 1.5f + float(i / 9)},
                                         body_type::dynamic, i % 3 == 0, {0.6f, 0.6f}));
            run(s, 30);
            // Every second body goes first and the rest ten ticks later, so the world is emptied
            // out of the order in which it was filled.
            for (std::size_t i = 0; i < gone.size(); i += 2) gone[i]->destroy();
            run(s, 10);
            for (std::size_t i = 1; i < gone.size(); i += 2) gone[i]->destroy();
            run(s, 1);
        }
        // Comes after the old bodies are gone and before the pile is made: the pile must find the
        // fresh world, and the resting box must live through the change.
        if (restart) s.physics().restart();
        std::vector<scene_object*> boxes;
        // The name appended, not "p" + ...: g++ 12 warns falsely (-Wrestrict) of that here at -O3.
        for (int i = 0; i < 12; ++i)
            boxes.push_back(&make_box(s, std::string("p").append(std::to_string(i)),
                                      {float(i % 4) * 0.7f - 1, 1 + float(i / 4) * 1.1f}, body_type::dynamic));
        run(s, 180);
        std::vector<float> where;
        for (auto* b : boxes) where.insert(where.end(), {b->position().x, b->position().y, b->rotation().z});
        EXPECT_EQ(resting.get_component<contact_log>()->count("solid_enter:floor"), 1);
        EXPECT_NEAR(resting.position().y, 0.5f, 0.03f);
        return where;
    };
    // Compared exactly, without a tolerance. If the two ever came out equal, the history would no
    // longer matter here and the check below would prove nothing.
    EXPECT_NE(pile(true, false), pile(false, false)) << "the fault this guards against is there to see";
    EXPECT_EQ(pile(true, true), pile(false, true));
}
