// Every file of every seed corpus (fuzz/corpus/<target>/) through its target:
// an input that once broke a parser is added there and stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fuzz_target.h"

namespace saldovyn::fuzz {

namespace {

// Built on the first call, so a registration that runs during static initialisation finds a live
// map whatever the order of the translation units.
std::map<std::string, Body>& targets() {
    static std::map<std::string, Body> all;
    return all;
}

struct PropertyFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

void property_failed(const char* what, const char* file, int line) {
    // Thrown rather than aborting, so that the replay can report this file and go on with the
    // next.
    throw PropertyFailure(std::string(what) + " (" + file + ":" + std::to_string(line) + ")");
}

bool register_target(const char* name, Body body) {
    // A second registration under the same name replaces the first.
    targets()[name] = body;
    return true;
}

namespace {

namespace fs = std::filesystem;

class CorpusReplay : public testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EverySeedKeepsItsProperties) {
    const fs::path dir = fs::path(SALDOVYN_FUZZ_CORPUS) / GetParam();
    ASSERT_TRUE(fs::is_directory(dir)) << "no seed corpus at " << dir;
    const Body body = targets().at(GetParam());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // Counted before the body runs, so a file that fails still shows the corpus is not empty.
        ++files;
        try {
            body(bytes.str());
        } catch (const PropertyFailure& e) {
            ADD_FAILURE() << entry.path().filename() << ": " << e.what();
        }
    }
    EXPECT_GT(files, 0) << "empty seed corpus at " << dir;
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const auto& [name, body] : targets()) names.push_back(name);
    return names;
}

// googletest calls the generator while InitGoogleTest runs, after static initialisation, so
// targets registered before main are in the map by then.
INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, testing::ValuesIn(targetNames()),
                         [](const testing::TestParamInfo<std::string>& target) {
                             // Becomes part of the test's name, where googletest takes only
                             // letters, digits and underscores.
                             return target.param;
                         });

}  // namespace

}  // namespace saldovyn::fuzz
