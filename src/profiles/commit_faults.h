#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace saldovyn::commit_testing {

// Fault injection into replace_profile_files, for tests only: the application
// never installs faults, and without an installed one every step carries on.

enum class Fault {
    None,   // carry on
    Fail,   // the step fails as if the disk reported an error
    Crash,  // the process "dies" here: return at once, clean nothing up
};

// Asked before each step with its name: "stage:<file>", "mark",
// "install:<file>", "sync", "unmark", "cleanup".
using FaultPlan = std::function<Fault(std::string_view step)>;

// Installs a plan for its own lifetime; the one before comes back afterwards,
// so a failing test cannot leave faults behind for the next.
class ScopedFaults {
public:
    explicit ScopedFaults(FaultPlan plan);
    ~ScopedFaults();
    ScopedFaults(const ScopedFaults&) = delete;
    ScopedFaults& operator=(const ScopedFaults&) = delete;

private:
    FaultPlan previous_;
};

// The plan of most tests: `fault` at the one named step, carry on elsewhere.
inline FaultPlan fault_only_at(std::string step, Fault fault) {
    return [step = std::move(step), fault](std::string_view at) {
        return at == step ? fault : Fault::None;
    };
}

// The installed plan's answer for a step (None without a plan).
Fault fault_at(std::string_view step);

}  // namespace saldovyn::commit_testing
