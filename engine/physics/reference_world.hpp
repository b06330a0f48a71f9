#pragma once
// A bare Box2D world with no engine around it, for benchmarks that compare the engine's cost
// with Box2D's own.
#include <memory>

namespace engine {

class reference_world {
public:
    /// A floor, `columns` × `rows` resting boxes 1.07 apart, and one weightless moving body
    /// above them; the boxes are settled (asleep) when this returns.
    reference_world(int columns, int rows);
    ~reference_world();
    reference_world(const reference_world&) = delete;
    reference_world& operator=(const reference_world&) = delete;

    /// One 1/60 s step with the mover going to and fro.
    void step();
    int contact_count() const;

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

}  // namespace engine
