#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace saldovyn::test {

struct ProcessResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs the application binary ($SALDOVYN_BIN) with the given arguments, HOME set
// to `home` and `input` on standard input; captures both output streams.
ProcessResult run_app(const std::vector<std::string>& args, const std::filesystem::path& home,
                      const std::string& input = "", const std::string& extra_env = "");

}  // namespace saldovyn::test
