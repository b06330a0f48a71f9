/*
 * Carries advert requests out to the host activity by method name and brings the host's two
 * answers back in by exposed name. Requests pass through a handle to AndroidAdmobAPI, which calls
 * the host only if awake found an activity; answers reach MyAPI and go on to its callbacks where
 * these are set.
 */
#include "shell/advert.hpp"

#include "engine/core/log.hpp"
#include "engine/host/bridge.hpp"
#include "records/records.hpp"

namespace game {

bool AndroidAdmobAPI::activity = false;

void AndroidAdmobAPI::awake() { activity = engine::host_activity_present(); }

void AndroidAdmobAPI::BannerToBottom() { engine::log::line("不知道什么Banner！！！"); }

void AndroidAdmobAPI::InterstitialToPlay() {
    engine::log::line("谁知道什么插屏！！！");
    if (activity) engine::host().call("showInterstitialToPlay", {});
}

void AndroidAdmobAPI::HOST_UnLockRole(int playerID) {
    engine::log::line("解锁角色！！！");
    if (!activity) return;
    engine::host().call("unLockRole", {playerID});
    // Counted only once the host has been called, so without an activity both values stay as they
    // were.
    ++unlock_requests;
    last_unlock_request = playerID;
}

void AndroidAdmobAPI::ReviveRole() {
    engine::log::line("复活角色！！！");
    // A replayed run's revive comes from its recording: no video is shown for it.
    if (activity && !records().replaying()) engine::host().call("reviveRole", {});
}

void Advert::ShowBannerAD() {
    if (auto* api = androidAdmobAPI.get()) api->BannerToBottom();
}

void Advert::ShowInterstitalAD() {
    if (auto* api = androidAdmobAPI.get()) api->InterstitialToPlay();
}

void MyAPI::awake() {
    expose_to_host("SetUnLockRole", [this](const std::string& key) { SetUnLockRole(key); });
    expose_to_host("SetReviveRole", [this] { SetReviveRole(); });
}

void MyAPI::GetUnLockToRole(int playerID) {
    if (auto* api = m_AndroidAPI.get()) api->HOST_UnLockRole(playerID);
    engine::log::print("Role:", playerID);
}

void MyAPI::GetReviveRole() {
    if (auto* api = m_AndroidAPI.get()) api->ReviveRole();
}

// The string goes on exactly as received; it is not turned back into the int that GetUnLockToRole
// passed out.
void MyAPI::SetUnLockRole(const std::string& playerID) {
    engine::log::line("解决角色1");
    if (unlock_role) unlock_role(playerID);
}

void MyAPI::SetReviveRole() {
    engine::log::line("复活角色1");
    if (revive_role) revive_role();
}

}  // namespace game
