#include "logging/logging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <future>
#include <regex>
#include <thread>

#include "logging/logging_testing.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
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

// The last few kilobytes of a file that may be large.
std::string tail_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    const std::streamoff from = std::max<std::streamoff>(0, size - 4096);
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    return tail;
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
        std::regex_replace((home.data_dir() / "logs").string(),
                           std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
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

    // With the disk stalled, far more records than the queue holds: had a
    // record waited for the disk, the flood would never end.
    constexpr int kFlood = 200000;
    {
        logging_testing::StalledDisk stalled;
        auto flood = std::async(std::launch::async, [] {
            for (int i = 0; i < kFlood; ++i) log::info("flood");
        });
        ASSERT_EQ(flood.wait_for(std::chrono::minutes(2)), std::future_status::ready)
            << "logging waited for a stalled disk";
    }
    // The first records after the stall may still find the queue full, so the
    // marker is logged until it arrives; only the file's end is looked at.
    bool arrived = false;
    for (int i = 0; i < 2000 && !arrived; ++i) {
        if (i % 50 == 0) log::info("after the stall");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        arrived = tail_of(file).find("after the stall") != std::string::npos;
    }
    ASSERT_TRUE(arrived);
    text = test::slurp(file);
    // What found the queue full was dropped, not waited for; the rest arrived.
    std::size_t written = 0;
    for (auto at = text.find(": flood\n"); at != std::string::npos;
         at = text.find(": flood\n", at + 1))
        ++written;
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, static_cast<std::size_t>(kFlood));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
