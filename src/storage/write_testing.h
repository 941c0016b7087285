#pragma once

#include <filesystem>
#include <functional>

namespace saldovyn::write_testing {

// Seams in the write of a data file, for tests only: the application never
// installs them, and without them every write goes its normal way.

// Called with the data file's path after the write has checked the file's
// stamp and just before it puts its own version in place: a test stands in
// there for a sync engine that replaces the file.
using Interloper = std::function<void(const std::filesystem::path& file)>;

// Installs an interloper for its own lifetime; the one before comes back
// afterwards.
class ScopedInterloper {
public:
    explicit ScopedInterloper(Interloper interloper);
    ~ScopedInterloper();
    ScopedInterloper(const ScopedInterloper&) = delete;
    ScopedInterloper& operator=(const ScopedInterloper&) = delete;

private:
    Interloper previous_;
};

// While one lives, writes take the way of a file system that cannot swap two
// files in one step (no RENAME_EXCHANGE).
class ScopedNoExchange {
public:
    ScopedNoExchange();
    ~ScopedNoExchange();
    ScopedNoExchange(const ScopedNoExchange&) = delete;
    ScopedNoExchange& operator=(const ScopedNoExchange&) = delete;

private:
    bool previous_;
};

// What the write asks.
void interlope(const std::filesystem::path& file);
bool exchange_allowed();

}  // namespace saldovyn::write_testing
