#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>
#include <thread>

#include "logging/logging.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {

std::string utc_today() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// The writer runs on its own thread; wait until the file holds the text.
std::string wait_for(const std::filesystem::path& file, const std::string& needle) {
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text = test::slurp(file);
        if (text.find(needle) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
}

TEST(Logging, RedactEmail) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "***"},
        {"no-at-sign", "***"},
        {"anna@example.se", "a***@e***.se"},
        {"@example.se", "****@e***.se"},
        {"anna@", "a***@****."},
        {"anna@localhost", "a***@l***.localhost"},
        {"anna@b@c.org", "a***@b***.org"},
        {"åsa@ö.se", "å***@ö***.se"},
        {"x@domain.", "x***@d***."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(redact_email(in), out) << in;
}

TEST(Logging, UncreatableDirectoryIsReported) {
    test::TempHome home;
    test::spit(home.path() / "blocker", "file");
    AppConfig config;
    config.paths.data_directory = (home.path() / "blocker" / "data").string();
    auto r = init_logging(config);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().rfind("Failed to create log directory: ", 0), 0u) << r.error();
}

// Logging is set up once per process, so the whole life cycle is one test.
TEST(Logging, DailyFileFormatFilterAndSecondInit) {
    test::TempHome home;
    const AppConfig config = home.config();
    ASSERT_TRUE(init_logging(config).ok());
    const auto file = home.data_dir() / "logs" / ("kronvik.log." + utc_today());

    std::string text = wait_for(file, "Logging initialized");
    const std::regex first(
        R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z  INFO kronvik_lib::logging: Logging initialized: log_dir=")" +
        std::regex_replace((home.data_dir() / "logs").string(), std::regex(R"([.^$|()\[\]{}*+?\\])"),
                           R"(\$&)") +
        R"(", level=info\n)");
    EXPECT_TRUE(std::regex_search(text, first)) << text;

    log::debug("debug record");
    log::info("info record");
    log::warn("warn record");
    log_record(LogLevel::Debug, "other_target", "debug of another target");
    log::error("last record");
    text = wait_for(file, "last record");
    EXPECT_NE(text.find(" INFO kronvik_lib: info record\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" WARN kronvik_lib: warn record\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ERROR kronvik_lib: last record\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("debug"), std::string::npos) << text;

    auto again = init_logging(config);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "Logging already initialized");
    log::info("after second init");
    EXPECT_NE(wait_for(file, "after second init").find("after second init"), std::string::npos);

    // Far more records than the queue holds: emitting never waits for the disk.
    for (int i = 0; i < 200000; ++i) log::info("flood");
    log::info("after flood");
    SUCCEED();
}

}  // namespace
}  // namespace saldovyn
