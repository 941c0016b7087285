/*
 * Runs the program named by SALDOVYN_BIN on a given home folder, either to its end through the
 * shell or in the background through fork and exec. Both ways feed standard input from a file and
 * set HOME, XDG_STATE_HOME and NO_COLOR over the inherited environment. run_app deletes its stream
 * files before it returns, while AppProcess keeps them until its destructor, so err() works during
 * the run and after it.
 */
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <stdexcept>

#include "support/temp_home.h"

namespace saldovyn::test {

namespace {
// A single-quoted shell word cannot contain a single quote, so each one closes the word, adds an
// escaped quote and reopens it: a'b becomes 'a'\''b'.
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
    // The folder name is fixed, so two calls on the same home must not overlap.
    const auto io = home / ".test-io";
    std::filesystem::create_directories(io);
    spit(io / "in", input);
    // extra_env stays unquoted so that the shell splits it into separate NAME=value words; a value
    // with spaces must bring its own quotes.
    std::string cmd = "env HOME=" + shell_quote(home.string()) +
                      " XDG_STATE_HOME=" + shell_quote((home / ".local" / "state").string()) +
                      " NO_COLOR=1 " + extra_env + " " + shell_quote(bin);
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

AppProcess::AppProcess(const std::vector<std::string>& args, const std::filesystem::path& home,
                       const std::string& input) {
    const char* bin = std::getenv("SALDOVYN_BIN");
    if (bin == nullptr) throw std::runtime_error("SALDOVYN_BIN is not set");
    // Process id and counter together keep the folders apart, within one test program and between
    // programs that share a home.
    static std::atomic<unsigned> counter{0};
    io_ = home / (".test-proc-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(io_);
    spit(io_ / "in", input);

    // Everything the child needs is built before fork: after it, only exec.
    std::vector<std::string> argv_text{bin};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<std::string> env_text{"HOME=" + home.string(),
                                      "XDG_STATE_HOME=" + (home / ".local" / "state").string(),
                                      "NO_COLOR=1"};
    // Inherited copies of the three variables are dropped, as a name given twice would leave open
    // which value the child reads.
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "NO_COLOR=", 9) != 0 &&
            std::strncmp(*e, "XDG_STATE_HOME=", 15) != 0)
            env_text.emplace_back(*e);
    }
    // These arrays point into the strings above, which must not change from here on.
    std::vector<char*> argv, envp;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The close-on-exec flag does not pass to the copies dup2 makes, so the child keeps just
    // streams 0 to 2 of these.
    const int in = ::open((io_ / "in").c_str(), O_RDONLY | O_CLOEXEC);
    const int err = ::open((io_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (in < 0 || err < 0 || out < 0) throw std::runtime_error("cannot set up the child's streams");

    pid_ = ::fork();
    // A failed execve ends the child with 127, the shell's code for a command not found. _exit
    // skips the exit handlers and buffered output inherited from the test program.
    if (pid_ == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in);
    ::close(err);
    ::close(out);
    if (pid_ < 0) throw std::runtime_error("fork failed");
}

AppProcess::~AppProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        (void)wait();
    }
    std::error_code ec;
    std::filesystem::remove_all(io_, ec);
}

// This sends the signal only; wait() still has to collect the child.
void AppProcess::kill_now() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
}

int AppProcess::wait() {
    if (pid_ > 0) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The child's number may be reused once it is collected, so it is forgotten here: later
        // kills do nothing and later waits return the stored status.
        pid_ = -1;
    }
    return status_;
}

std::string AppProcess::err() const { return slurp(io_ / "err"); }

}  // namespace saldovyn::test
