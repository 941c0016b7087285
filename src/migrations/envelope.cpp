#include "migrations/envelope.h"

#include <algorithm>
#include <unordered_set>

#include "base/json_read.h"

namespace saldovyn {

namespace {

constexpr std::string_view kAncestryKeys[] = {"revision", "parents", "ancestors"};

bool is_ancestry_key(std::string_view key) {
    return std::ranges::find(kAncestryKeys, key) != std::end(kAncestryKeys);
}

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Back from `at` over white space, one `expected` character and white space
// again: where the value before it ends. The text has been read as JSON, so
// nothing else stands between the end of a value and the next key.
std::size_t end_before(std::string_view text, std::size_t at, char expected) {
    while (at > 0 && is_json_space(text[at - 1])) --at;
    if (at > 0 && text[at - 1] == expected) --at;
    while (at > 0 && is_json_space(text[at - 1])) --at;
    return at;
}

std::uint32_t envelope_version(JsonValue& v) {
    if (v.kind() != JsonKind::Number) return 0;
    const nlohmann::json number = v.tree();
    return number.is_number_unsigned() ? static_cast<std::uint32_t>(number.get<std::uint64_t>())
                                       : 0;
}

std::vector<std::string> revision_list(JsonValue& v) {
    std::vector<std::string> ids;
    if (v.kind() != JsonKind::Array) return ids;
    v.elements([&](JsonValue& e) {
        if (e.kind() != JsonKind::String) return;
        const std::string_view id = e.text();
        if (is_revision_id(id)) ids.emplace_back(id);
    });
    return ids;
}

void append_quoted(std::string& out, std::string_view id) {
    out += '"';
    out += id;
    out += '"';
}

// A list of ids as the text's layout writes arrays: one element per line
// (indented two further than the member) or all on one line.
void append_list(std::string& out, const std::vector<std::string>& ids, bool lines,
                 std::string_view indent) {
    if (ids.empty()) {
        out += "[]";
        return;
    }
    out += '[';
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) out += ',';
        if (lines) {
            out += '\n';
            out += indent;
            out += "  ";
        }
        append_quoted(out, ids[i]);
    }
    if (lines) {
        out += '\n';
        out += indent;
    }
    out += ']';
}

}  // namespace

bool is_revision_id(std::string_view text) {
    return text.size() == kRevisionDigits && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

Ancestry ancestry_after(std::string revision, const std::optional<Ancestry>& replaced) {
    Ancestry out{std::move(revision), {}, {}};
    if (!replaced) return out;
    out.parents = {replaced->revision};
    out.ancestors.reserve(std::min(kMaxAncestors, replaced->ancestors.size() + 1));
    out.ancestors.push_back(replaced->revision);
    for (const auto& id : replaced->ancestors) {
        if (out.ancestors.size() == kMaxAncestors) break;
        out.ancestors.push_back(id);
    }
    return out;
}

Ancestry merged_ancestry(std::string revision, const Ancestry& one, const Ancestry& other) {
    const bool one_first = one.revision < other.revision;
    const Ancestry& first = one_first ? one : other;
    const Ancestry& second = one_first ? other : one;
    Ancestry out{std::move(revision), {first.revision, second.revision}, {}};
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& id) {
        if (out.ancestors.size() < kMaxAncestors && seen.insert(id).second)
            out.ancestors.push_back(id);
    };
    add(first.revision);
    add(second.revision);
    for (std::size_t i = 0; i < std::max(first.ancestors.size(), second.ancestors.size()); ++i) {
        if (i < first.ancestors.size()) add(first.ancestors[i]);
        if (i < second.ancestors.size()) add(second.ancestors[i]);
    }
    return out;
}

Result<Envelope> read_envelope(JsonInput input) {
    const std::string_view text = input.text;
    auto read = read_json(input, [](JsonValue& root) {
        Envelope e;
        if (root.kind() != JsonKind::Object) return e;
        e.object = true;
        std::optional<std::string> revision;
        std::vector<std::string> parents, ancestors;
        root.members([&](std::string_view key, JsonValue& v) {
            e.members.push_back({std::string(key), *v.key_offset(), 0});
            // A repeated key counts with its last value, as in a JSON reader's object.
            if (key == "version") {
                e.version_present = true;
                e.version = envelope_version(v);
            } else if (key == "revision") {
                revision.reset();
                if (v.kind() == JsonKind::String && is_revision_id(v.text()))
                    revision = std::string(v.text());
            } else if (key == "parents") {
                parents = revision_list(v);
            } else if (key == "ancestors") {
                ancestors = revision_list(v);
            }
        });
        if (revision) e.ancestry = Ancestry{*revision, std::move(parents), std::move(ancestors)};
        return e;
    });
    if (!read) return read.take_error();
    auto& members = read->members;
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i].end = i + 1 < members.size() ? end_before(text, members[i + 1].begin, ',')
                                                : end_before(text, text.size(), '}');
    }
    return read;
}

namespace {

// The text with its ancestry members left out, and `ancestry` written after
// `version` when given.
std::string rebuilt(std::string_view text, const Envelope& envelope, const Ancestry* ancestry) {
    if (!envelope.object) return std::string(text);
    const auto& members = envelope.members;
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!is_ancestry_key(members[i].key)) kept.push_back(i);
    // With no other member the ancestry members go, and what is left is
    // stamped as the empty object it now is: so that taking the ancestry out
    // and writing it in again gives the same bytes.
    if (kept.empty() && !members.empty()) {
        const std::string empty = std::string(text.substr(0, members.front().begin)) +
                                  std::string(text.substr(members.back().end));
        Envelope none = envelope;
        none.members.clear();
        return rebuilt(empty, none, ancestry);
    }
    // The white space that leads each member in this text: what follows the
    // comma before the second member that stays, or the opening brace before
    // the first member. Only members that stay count, so a text without its
    // ancestry is laid out as it was with it.
    std::string_view lead;
    if (kept.size() >= 2) {
        std::size_t at = members[kept[1]].begin;
        while (at > 0 && is_json_space(text[at - 1])) --at;
        lead = text.substr(at, members[kept[1]].begin - at);
    } else if (!members.empty()) {
        const std::size_t brace = text.rfind('{', members[0].begin);
        lead = text.substr(brace + 1, members[0].begin - brace - 1);
    }
    const bool lines = lead.find('\n') != std::string_view::npos;
    const std::string_view indent = lines ? lead.substr(lead.rfind('\n') + 1) : std::string_view();
    const std::string_view colon = lines ? ": " : ":";

    std::string added;
    auto member = [&](std::string_view key) {
        added += ',';
        added += lead;
        append_quoted(added, key);
        added += colon;
    };
    if (ancestry) {
        member("revision");
        append_quoted(added, ancestry->revision);
        member("parents");
        append_list(added, ancestry->parents, lines, indent);
        member("ancestors");
        append_list(added, ancestry->ancestors, lines, indent);
    }

    // The last version member, as it counts when read.
    std::optional<std::size_t> version;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].key == "version") version = i;

    std::string out;
    out.reserve(text.size() + added.size());
    if (members.empty()) {
        if (added.empty()) return std::string(text);
        // "{}" or "{ }": the new members go inside the braces, without a comma.
        const std::size_t brace = text.find('{');
        out.append(text.substr(0, brace + 1));
        out.append(std::string_view(added).substr(1));
        out.append(text.substr(brace + 1));
        return out;
    }
    out.append(text.substr(0, members.front().begin));
    bool first = true;
    auto append_member = [&](std::size_t i) {
        // A member keeps the separator it had, also when the one before it
        // is left out.
        if (!first)
            out.append(text.substr(members[i - 1].end, members[i].begin - members[i - 1].end));
        first = false;
        out.append(text.substr(members[i].begin, members[i].end - members[i].begin));
    };
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (is_ancestry_key(members[i].key)) continue;
        append_member(i);
        if (version && i == *version) out.append(added);
    }
    if (!version && !added.empty()) {
        if (first) {
            out.append(std::string_view(added).substr(1));
        } else {
            out.append(added);
        }
    }
    out.append(text.substr(members.back().end));
    return out;
}

}  // namespace

std::string with_ancestry(std::string_view text, const Envelope& envelope,
                          const Ancestry& ancestry) {
    return rebuilt(text, envelope, &ancestry);
}

std::string without_ancestry(std::string_view text, const Envelope& envelope) {
    return rebuilt(text, envelope, nullptr);
}

}  // namespace saldovyn
