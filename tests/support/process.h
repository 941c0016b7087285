#pragma once

#include <sys/types.h>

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
// to `home` (and XDG_STATE_HOME inside it, as TempHome does) and `input` on
// standard input; captures both output streams.
ProcessResult run_app(const std::vector<std::string>& args, const std::filesystem::path& home,
                      const std::string& input = "", const std::string& extra_env = "");

// The application binary started in the background (stdin from `input`), for
// tests that kill it or run two at once.
class AppProcess {
public:
    AppProcess(const std::vector<std::string>& args, const std::filesystem::path& home,
               const std::string& input = "");
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    void kill_now();  // SIGKILL
    // Waits for the end: the exit status, or -1 when a signal ended it.
    int wait();
    std::string err() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::filesystem::path io_;
};

}  // namespace saldovyn::test
