#pragma once
// A run of the whole application, headless, with a save folder of the test's own: its log and
// its state dump are kept by name beside the folder.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "match_fixture.hpp"

namespace testing_game {

struct app_run {
    temp_dir dir;
    std::filesystem::path save() const { return dir.path / "save"; }
    int run(app::options o, const std::string& name) {
        o.headless = true;
        o.save_dir = save().string();
        o.log_file = (dir.path / (name + ".log")).string();
        o.dump_state = (dir.path / (name + ".json")).string();
        engine::log::to_stderr(false);
        const int code = app::run(o);
        engine::log::to_stderr(true);
        return code;
    }
    nlohmann::json dump(const std::string& name) const {
        return nlohmann::json::parse(slurp(dir.path / (name + ".json")));
    }
    std::string log(const std::string& name) const { return slurp(dir.path / (name + ".log")); }
};

}  // namespace testing_game
