/*
 * Turns log records into single text lines and sends them to a daily file or to stderr. A record
 * enters through log_record, which passes it to the capture callback if one is set, finds or makes
 * the logger of its target, and logs through that outside the lock. For the file, the sink formats
 * the line on the calling thread and queues it for a background thread to write. Until
 * init_logging or init_stderr_logging has installed a sink, a record reaches the capture callback
 * at most. Sinks, loggers and callback share one process-wide state behind a mutex.
 */
#include "logging/logging.h"

#include <fcntl.h>
#include <spdlog/cfg/helpers.h>
#include <spdlog/details/os.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/file_io.h"
#include "base/utf8.h"
#include "logging/logging_testing.h"

namespace saldovyn {

namespace fs = std::filesystem;

namespace {

// Counted in lines, not bytes, and only for lines still waiting: a batch the writer has already
// taken no longer counts.
constexpr std::size_t kQueueCapacity = 128000;

// Held by the writer thread while it writes a batch; a test holds it to stall
// the disk.
std::mutex& disk_gate() {
    static std::mutex gate;
    return gate;
}
constexpr const char* kFilterVariable = "SPDLOG_LEVEL";

// NO_COLOR set to an empty string counts as not set, so colour stays on.
bool colour_enabled() {
    const char* no_color = std::getenv("NO_COLOR");
    return no_color == nullptr || *no_color == '\0';
}

// The result serves both as the file name's suffix and as the key that tells one day from the
// next, so both must keep this one format.
std::string utc_date(std::time_t t) {
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// "2025-03-07T12:00:00.123456Z  INFO kronvik_lib: message"
class LineFormatter final : public spdlog::formatter {
public:
    explicit LineFormatter(bool colour) : colour_(colour) {}

    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
        const auto since_epoch = msg.time.time_since_epoch();
        const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
        // Whole seconds are subtracted first, so only the fraction is left: 42 microseconds past
        // the second gives 42, printed zero-padded as ".000042Z".
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(since_epoch - secs).count();
        const std::time_t t = static_cast<std::time_t>(secs.count());
        std::tm tm{};
        ::gmtime_r(&t, &tm);
        char stamp[48];
        const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
        // Starts at n, over strftime's terminating null. The 19 characters of date and time plus 8
        // for the fraction and Z fit in the buffer.
        std::snprintf(stamp + n, sizeof stamp - n, ".%06lldZ", static_cast<long long>(micros));

        const char* level = "TRACE";
        const char* colour = "\x1b[35m";
        switch (msg.level) {
            case spdlog::level::trace:
                break;
            case spdlog::level::debug:
                level = "DEBUG";
                colour = "\x1b[34m";
                break;
            case spdlog::level::info:
                level = "INFO";
                colour = "\x1b[32m";
                break;
            case spdlog::level::warn:
                level = "WARN";
                colour = "\x1b[33m";
                break;
            // Takes critical as well as err, so both are shown as ERROR.
            default:
                level = "ERROR";
                colour = "\x1b[31m";
                break;
        }
        char padded[8];
        // Right-aligned to five characters, so " INFO" and "ERROR" leave the logger names in the
        // same column.
        std::snprintf(padded, sizeof padded, "%5s", level);

        auto append = [&dest](std::string_view s) { dest.append(s.data(), s.data() + s.size()); };
        if (colour_) append("\x1b[2m");
        append(stamp);
        if (colour_) append("\x1b[0m");
        append(" ");
        if (colour_) append(colour);
        append(padded);
        if (colour_) append("\x1b[0m");
        append(" ");
        if (colour_) append("\x1b[2m");
        append(std::string_view(msg.logger_name.data(), msg.logger_name.size()));
        append(":");
        if (colour_) append("\x1b[0m");
        append(" ");
        append(std::string_view(msg.payload.data(), msg.payload.size()));
        append("\n");
    }

    // spdlog clones the registry's formatter for each logger it initialises, so the copy has to
    // carry the colour setting along.
    std::unique_ptr<spdlog::formatter> clone() const override {
        return std::make_unique<LineFormatter>(colour_);
    }

private:
    bool colour_;
};

// One file per UTC day, kronvik.log.YYYY-MM-DD, appended to; the first record
// after midnight UTC opens the next day's file. The caller only formats the line
// and offers it to a bounded queue; one background thread writes the queue to
// disk in arrival order. A line that finds the queue full is dropped, so the
// caller never waits for the disk.
class DailyUtcFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    DailyUtcFileSink(fs::path dir, const std::string& today) : dir_(std::move(dir)) {
        open(today);
        // The thread starts only once a file is open; from then on day_ and file_ belong to it,
        // and the constructor must not touch them again.
        if (file_ != nullptr) writer_ = std::thread([this] { write_loop(); });
    }
    // The order matters: stopping_ is set under the queue mutex so the writer cannot miss it
    // between its check and its wait, and the join comes before fclose because the writer drains
    // the remaining lines into file_.
    ~DailyUtcFileSink() override {
        {
            std::lock_guard lock(queue_mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (writer_.joinable()) writer_.join();
        if (file_ != nullptr) std::fclose(file_);
    }
    bool is_open() const { return file_ != nullptr; }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        // The day comes from the record's own time, not from when it is written: a line logged at
        // 23:59:59 UTC and written after midnight still goes to the earlier day's file.
        Line queued{utc_date(std::chrono::system_clock::to_time_t(msg.time)),
                    std::string(line.data(), line.size())};
        {
            std::lock_guard lock(queue_mutex_);
            if (queue_.size() >= kQueueCapacity) return;
            queue_.push_back(std::move(queued));
        }
        wake_.notify_one();
    }
    // Does nothing, so a flush request does not wait for the disk; the writer flushes after each
    // batch.
    void flush_() override {}

private:
    struct Line {
        std::string day;
        std::string text;
    };

    void write_loop() {
        std::deque<Line> batch;
        for (;;) {
            {
                std::unique_lock lock(queue_mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // Stopping alone does not end the loop: lines still queued are taken and written
                // first, and the next pass returns.
                if (queue_.empty() && stopping_) return;
                // batch is empty here, so the swap takes all waiting lines and leaves an empty
                // queue in constant time. The queue mutex is then released before the disk gate is
                // taken, which lets callers go on queueing during a slow write.
                batch.swap(queue_);
            }
            std::lock_guard disk(disk_gate());
            for (const Line& line : batch) {
                if (line.day != day_) open(line.day);
                if (file_ != nullptr) std::fwrite(line.text.data(), 1, line.text.size(), file_);
            }
            if (file_ != nullptr) std::fflush(file_);
            batch.clear();
        }
    }

    // Switches to the given day's file, continuing it if it exists. day_ is set even when opening
    // fails, so the open is not tried again for each further line of that day; those lines are
    // skipped until a line of another day arrives.
    void open(const std::string& day) {
        if (file_ != nullptr) std::fclose(file_);
        day_ = day;
        // Profile names are in the log: owner only, like the profiles.
        const int fd = ::open((dir_ / ("kronvik.log." + day)).c_str(),
                              O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        file_ = fd < 0 ? nullptr : ::fdopen(fd, "a");
        // When fdopen fails no stream owns the descriptor, so it has to be closed here.
        if (file_ == nullptr && fd >= 0) ::close(fd);
    }

    const fs::path dir_;
    std::string day_;            // writer thread only (and the constructor)
    std::FILE* file_ = nullptr;  // writer thread only (and the constructor)
    std::mutex queue_mutex_;
    std::condition_variable wake_;
    std::deque<Line> queue_;
    bool stopping_ = false;
    std::thread writer_;
};

// The mutex guards all the other fields. The transparent std::less<> lets loggers be searched by
// string_view without building a string for each record.
struct LoggingState {
    std::mutex mutex;
    std::vector<spdlog::sink_ptr> sinks;
    bool file_initialised = false;
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
    LogCapture::Callback capture;
};

LoggingState& state() {
    static LoggingState s;
    return s;
}

// INFO is set first as the general level, so a filter that names only some targets leaves the rest
// at INFO. Called with the state's mutex held.
void apply_filter(bool colour) {
    // Loggers made later take the registry's formatter; make it ours.
    spdlog::set_formatter(std::make_unique<LineFormatter>(colour));
    spdlog::set_level(spdlog::level::info);
    if (const char* filter = std::getenv(kFilterVariable); filter != nullptr && *filter != '\0') {
        spdlog::cfg::helpers::load_levels(filter);
    }
}

// Records are routed to one logger per target; all share the same sinks (and,
// for the file, the same queue and writer thread). Caller holds the mutex.
std::shared_ptr<spdlog::logger> logger_for(LoggingState& s, std::string_view target) {
    if (s.sinks.empty()) return nullptr;
    if (auto it = s.loggers.find(target); it != s.loggers.end()) return it->second;
    auto logger =
        std::make_shared<spdlog::logger>(std::string(target), s.sinks.begin(), s.sinks.end());
    // Picks up the level that the filter gives this target.
    spdlog::initialize_logger(logger);
    s.loggers.emplace(std::string(target), logger);
    return logger;
}

spdlog::level::level_enum to_spdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return spdlog::level::trace;
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warn:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators, which is then logged as INFO.
    return spdlog::level::info;
}

// Backslash-escapes quotes and backslashes so the end of the path stays unambiguous: a"b becomes
// "a\"b".
std::string quote_path(const std::string& path) {
    std::string out = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

Result<fs::path> get_log_directory(const AppConfig& config) {
    auto dir = config.expanded_data_dir();
    if (!dir) return dir.take_error();
    return *dir / "logs";
}

Status init_logging(const AppConfig& config) {
    auto dir = get_log_directory(config);
    if (!dir) return dir.take_error();
    // The directory must exist before the sink is made, since opening the file creates only the
    // file.
    if (auto s = create_private_dirs(*dir); !s.ok())
        return fail("Failed to create log directory: " + s.error());

    const std::string today = utc_date(std::time(nullptr));
    auto sink = std::make_shared<DailyUtcFileSink>(*dir, today);
    if (!sink->is_open()) {
        return fail("Failed to create log directory: " + std::generic_category().message(errno));
    }
    sink->set_formatter(std::make_unique<LineFormatter>(colour_enabled()));
    {
        LoggingState& s = state();
        std::lock_guard lock(s.mutex);
        // Only an earlier file setup is refused. A stderr sink installed before is replaced by the
        // file.
        if (s.file_initialised) return fail("Logging already initialized");
        s.file_initialised = true;
        s.sinks = {sink};
        // Cached loggers still point at the old sinks, and spdlog's registry still holds their
        // names; both are emptied so targets can be made anew with the file sink.
        s.loggers.clear();
        spdlog::drop_all();
        apply_filter(colour_enabled());
    }
    // Must stay outside the block above: log_record locks the same non-recursive mutex.
    log_record(LogLevel::Info, "kronvik_lib::logging",
               "Logging initialized: log_dir=" + quote_path(dir->string()) + ", level=info");
    return {};
}

void init_stderr_logging() {
    LoggingState& s = state();
    std::lock_guard lock(s.mutex);
    // Leaves an installed sink alone, so a second call or one after a successful init_logging
    // changes nothing.
    if (!s.sinks.empty()) return;
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    sink->set_formatter(std::make_unique<LineFormatter>(colour_enabled()));
    s.sinks = {sink};
    apply_filter(colour_enabled());
}

void log_record(LogLevel level, std::string_view target, std::string_view message) {
    LoggingState& s = state();
    std::shared_ptr<spdlog::logger> logger;
    {
        std::lock_guard lock(s.mutex);
        // Runs under the mutex and before the level filter. The callback must therefore not log or
        // create or destroy a LogCapture, which would lock the mutex again.
        if (s.capture) s.capture(level, target, message);
        logger = logger_for(s, target);
    }
    // The shared pointer keeps the logger alive here even if init_logging clears the map
    // meanwhile.
    if (logger) logger->log(to_spdlog(level), message);
}

// There is one callback slot: a second capture replaces the first, and destroying either empties
// it, so only one should live at a time.
LogCapture::LogCapture(Callback callback) {
    std::lock_guard lock(state().mutex);
    state().capture = std::move(callback);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(state().mutex);
    state().capture = nullptr;
}

std::string redact_email(std::string_view text) {
    const auto at = text.find('@');
    if (text.empty() || at == std::string_view::npos) return "***";
    const std::string_view local = text.substr(0, at);
    const std::string_view domain = text.substr(at + 1);
    // First whole UTF-8 character of a text (a byte that starts none alone),
    // or "*" when it is empty.
    auto first_char = [](std::string_view s) -> std::string {
        if (s.empty()) return "*";
        return std::string(s.substr(0, std::max<std::size_t>(utf8_sequence_length(s), 1)));
    };
    const auto dot = domain.rfind('.');
    const std::string_view label = dot == std::string_view::npos ? domain : domain.substr(dot + 1);
    return first_char(local) + "***@" + first_char(domain) + "***." + std::string(label);
}

namespace logging_testing {

// The gate stays locked from constructor to destructor, so both must run on the same thread, and
// the instance must go before the file sink, whose destructor joins the writer.
StalledDisk::StalledDisk() { disk_gate().lock(); }
StalledDisk::~StalledDisk() { disk_gate().unlock(); }

}  // namespace logging_testing

}  // namespace saldovyn
