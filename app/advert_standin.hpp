#pragma once
// A stand-in for the host activity's rewarded adverts where there is none (a desktop, a web page): it takes the game's calls as
// Android's activity would and, when it grants them, answers through the host inbox a little
// later, so that unlocks by advert and revives can be played and tested without a phone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/advert_card.hpp"
#include "engine/host/bridge.hpp"

namespace engine {
class scene;
}

namespace app {

class advert_standin final : public engine::host_bridge {
public:
    /// grant: every advert is watched to the end; deny: every one is closed early (no reward);
    /// never: the host never answers.
    enum class mode { grant, deny, never };
    static std::optional<mode> parse(const std::string& name);

    explicit advert_standin(mode m) : mode_(m) { pending_.reserve(4); }
    void call(std::string_view method, std::vector<engine::host_value> args) override;
    /// One tick has passed: answers that are due go to the host inbox.
    void advance();
    /// Shows a card in `s` in place of each video that will be answered (a windowed run: the
    /// player sees the video's time pass); null: none (headless).
    void show_cards(engine::scene* s) { scene_ = s; }

    /// Ticks from a call to its answer: the length of a short video.
    static constexpr int answer_ticks = 90;

private:
    struct answer {
        int ticks_left;
        std::string method;
        std::optional<std::string> argument;
        bool granted = true;  // false: the video is closed before its end, nothing is answered
    };
    mode mode_;
    std::vector<answer> pending_;
    engine::scene* scene_ = nullptr;
    advert_card card_;
};

}  // namespace app
