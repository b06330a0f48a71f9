// Saved settings: any file reads without a crash, and whatever passed its check writes back
// as a file that reads whole, with the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/store/settings_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fmt = engine::settings_format;
    const fmt::parse_result first = fmt::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (first.newer_version) return 0;
    for (const auto& [key, value] : first.values)
        if (!fmt::valid_key(key)) std::abort();
    const fmt::parse_result again = fmt::parse(fmt::serialize(first.values));
    if (again.damaged() || again.values != first.values) std::abort();
    return 0;
}
