#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "config/app_config.h"

namespace saldovyn {

// Sets up the daily UTC log file under <data dir>/logs, the filter (SPDLOG_LEVEL,
// spdlog's level syntax; INFO by default) and the global asynchronous logger.
Status init_logging(const AppConfig& config);
// After init_logging failed: the same filter and line format, written to stderr.
void init_stderr_logging();
Result<std::filesystem::path> get_log_directory(const AppConfig& config);

// Masks an e-mail address for a log message: "a***@e***.se".
std::string redact_email(std::string_view text);

enum class LogLevel { Trace, Debug, Info, Warn, Error };

// One record; the backend's own records use the target "kronvik_lib".
void log_record(LogLevel level, std::string_view target, std::string_view message);

namespace log {
inline constexpr std::string_view kTarget = "kronvik_lib";
inline void info(std::string_view m) { log_record(LogLevel::Info, kTarget, m); }
inline void warn(std::string_view m) { log_record(LogLevel::Warn, kTarget, m); }
inline void error(std::string_view m) { log_record(LogLevel::Error, kTarget, m); }
inline void debug(std::string_view m) { log_record(LogLevel::Debug, kTarget, m); }
}  // namespace log

// While alive, every record (whatever the filter) is also handed to the callback.
// Tests use it to see what a command logged.
class LogCapture {
public:
    using Callback = std::function<void(LogLevel, std::string_view target, std::string_view msg)>;
    explicit LogCapture(Callback callback);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

}  // namespace saldovyn
