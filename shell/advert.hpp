#pragma once
// The game's side of the host activity's adverts: calls out by method name, and the two
// callbacks that come back through the host inbox.
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

/// The scene object that carries MyAPI: the host activity addresses its callbacks to it.
inline constexpr const char* host_callback_object = "MyAPI";

/// Talks to the host activity. Every call logs its line on every platform; the host method is
/// called only where a host activity is present.
class AndroidAdmobAPI : public engine::component {
public:
    /// There is a host activity to call; false on desktop.
    static bool activity;
    /// Unlock videos asked of a host activity since the start, and the role index of the last:
    /// what the hero screen shows it waits for.
    static inline int unlock_requests = 0;
    static inline int last_unlock_request = 0;

    void awake() override;
    void BannerToBottom();
    void InterstitialToPlay();
    void HOST_UnLockRole(int playerID);
    void ReviveRole();
};

/// The banner and the interstitial.
class Advert : public engine::component {
public:
    engine::handle<AndroidAdmobAPI> androidAdmobAPI;

    void ShowBannerAD();
    void ShowInterstitalAD();
};

/// What the front end calls, and the receiver of the host's callbacks (exposed by name on the
/// object the host addresses).
class MyAPI : public engine::component {
public:
    engine::handle<AndroidAdmobAPI> m_AndroidAPI;
    /// Where the host's answers go (the front end, which sits above the shell): a hero
    /// unlocked, by its saved key; a lost match revived.
    std::function<void(const std::string&)> unlock_role;
    std::function<void()> revive_role;

    void awake() override;
    void GetUnLockToRole(int playerID);
    void GetReviveRole();
    void SetUnLockRole(const std::string& playerID);
    void SetReviveRole();
};

}  // namespace game
