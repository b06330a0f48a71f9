#pragma once
// A bare Box2D world with no engine around it, for benchmarks that compare the engine's cost
// with Box2D's own.
#include <array>
#include <cstdint>
#include <memory>

namespace engine {

class physics_world;

class reference_world {
public:
    /// A floor, `columns` × `rows` resting boxes 1.07 apart, and one weightless moving body
    /// above them; the boxes are settled (asleep) when this returns.
    reference_world(int columns, int rows);
    /// The bodies of a live world as they are now (types, poses, velocities, sleep, fixtures,
    /// masses) and its layer matrix as a plain contact filter: what Box2D alone would step.
    explicit reference_world(physics_world& live);
    /// Another copy of the same body set, as `other` holds it now.
    reference_world(const reference_world& other);
    ~reference_world();
    reference_world& operator=(const reference_world&) = delete;

    /// One 1/60 s step (the grid's mover going to and fro).
    void step();
    /// Finds and updates the contacts without moving anything (a step of length 0): a fresh
    /// copy starts with none, where the live world had them from its earlier steps.
    void prepare_contacts();
    int contact_count() const;
    int body_count() const;

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

}  // namespace engine
