#pragma once

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_home.h"

namespace saldovyn::test {

// Rounds of a process test: the suite's default, or SALDOVYN_STRESS_ROUNDS
// for a long measuring run.
inline int stress_rounds(int suite_default) {
    const char* env = std::getenv("SALDOVYN_STRESS_ROUNDS");
    return env != nullptr ? std::atoi(env) : suite_default;
}

// A current finance document of roughly `size` bytes that names its round,
// large enough that a kill often lands in the middle of writing it.
inline std::string round_document(int round, std::size_t size = 48 * 1024) {
    std::string filler(size, 'x');
    nlohmann::json doc = {{"version", 1},
                          {"data",
                           {{"accounts", nlohmann::json::array()},
                            {"balances", nlohmann::json::array()},
                            {"snapshots", nlohmann::json::array()},
                            {"round", round},
                            {"filler", filler}}}};
    return doc.dump();
}

// The names in the profile folder other than the ones the application keeps
// there for good.
inline std::vector<std::string> stray_files(const std::filesystem::path& dir) {
    static const std::set<std::string> kept = {"config.json", "balances.json", "transactions.json"};
    std::vector<std::string> stray;
    for (const auto& name : profile_files(dir)) {
        if (!kept.contains(name)) stray.push_back(name);
    }
    return stray;
}

inline std::string call_args(const nlohmann::json& args) { return args.dump(); }

}  // namespace saldovyn::test
