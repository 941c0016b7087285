#include <nlohmann/json.hpp>

#include "base/json_read.h"
#include "fuzz_target.h"

using namespace saldovyn;

namespace {

// Refusing a text nested deeper than the reader takes is the one refusal a
// full parser does not share.
template <class R>
bool agrees(const R& read, bool full) {
    return read.ok() == full || (!read.ok() && read.error_code() == ErrorCode::JsonTooDeep);
}

}  // namespace

// The reader accepts a text exactly when a full parser (nlohmann::json) does,
// however little of it a reader takes, and a whole tree comes out as the full
// parser reads it.
SALDOVYN_FUZZ_TARGET(json_text) {
    // nlohmann::json takes a NUL byte for the end of the text ("2\0,x" is
    // accepted as 2); JSON never has one outside an escape.
    const bool full = input.find('\0') == std::string_view::npos && nlohmann::json::accept(input);
    const auto tree = parse_json(input);
    FUZZ_CHECK(agrees(tree, full));
    // Compared as written out, so that a whole number read as a double (5.0
    // for 5) counts as a difference.
    if (tree.ok()) FUZZ_CHECK(tree->dump() == nlohmann::json::parse(input).dump());
    FUZZ_CHECK(agrees(read_json(input, [](JsonValue&) {}), full));
    // A reader that takes the first member or element and leaves the rest.
    FUZZ_CHECK(agrees(read_json(input,
                                [](JsonValue& root) {
                                    const JsonKind kind = root.kind();
                                    bool first = true;
                                    if (kind == JsonKind::Object) {
                                        root.members([&](std::string_view, JsonValue& v) {
                                            if (first) v.tree();
                                            first = false;
                                        });
                                    } else if (kind == JsonKind::Array) {
                                        root.elements([&](JsonValue& v) {
                                            if (first) v.tree();
                                            first = false;
                                        });
                                    }
                                }),
                      full));
}
