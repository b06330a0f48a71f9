#pragma once
// What the blocks ask of the match's director. The director lies above them, so they know it
// only as this: it implements it, and a block finds it on the match object "Game".

namespace game {

class director_calls {
public:
    /// A broken chain of five to eight blocks drops a prop.
    virtual void drop_prop() = 0;
    /// The hat prop starts a timed mode: `mode` is its `Game_mode`'s number.
    virtual void start_mode(int mode) = 0;

protected:
    ~director_calls() = default;
};

}  // namespace game
