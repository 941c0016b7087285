#include "support/process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>

#include "support/temp_home.h"

namespace saldovyn::test {

namespace {
std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (const char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}
}  // namespace

ProcessResult run_app(const std::vector<std::string>& args, const std::filesystem::path& home,
                      const std::string& input, const std::string& extra_env) {
    const char* bin = std::getenv("SALDOVYN_BIN");
    if (bin == nullptr) throw std::runtime_error("SALDOVYN_BIN is not set");
    const auto io = home / ".test-io";
    std::filesystem::create_directories(io);
    spit(io / "in", input);
    std::string cmd = "env HOME=" + shell_quote(home.string()) + " NO_COLOR=1 " + extra_env + " " +
                      shell_quote(bin);
    for (const auto& a : args) cmd += " " + shell_quote(a);
    cmd += " <" + shell_quote((io / "in").string()) + " >" + shell_quote((io / "out").string()) +
           " 2>" + shell_quote((io / "err").string());
    const int status = std::system(cmd.c_str());
    ProcessResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(io / "out");
    result.err = slurp(io / "err");
    std::filesystem::remove_all(io);
    return result;
}

}  // namespace saldovyn::test
