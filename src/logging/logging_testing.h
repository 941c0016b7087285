#pragma once

namespace saldovyn::logging_testing {

// For tests only: while an instance lives, the log's writer thread cannot
// reach the disk (as if the disk hung), so a test can show that logging
// never waits for it. The application never makes one.
class StalledDisk {
public:
    StalledDisk();
    ~StalledDisk();
    StalledDisk(const StalledDisk&) = delete;
    StalledDisk& operator=(const StalledDisk&) = delete;
};

}  // namespace saldovyn::logging_testing
