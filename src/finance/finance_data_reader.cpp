// Reads the finance document straight into its types in one pass over the
// text; only members the types do not know become JSON values.
#include <unordered_map>

#include "base/json_read.h"
#include "finance/finance_data.h"

namespace saldovyn {

namespace {

// What keeps a well-formed text from being taken over as a document; the
// first problem is kept.
struct Shape {
    std::string error;
    void note(std::string what) {
        if (error.empty()) error = std::move(what);
    }
};

// Reads a value through and tells whether it reads as an empty list: null,
// false, 0 or "".
bool isFalsy(JsonValue& v) {
    switch (v.kind()) {
        case JsonKind::Null:
            v.skip();
            return true;
        case JsonKind::Boolean:
            return !v.boolean();
        case JsonKind::Number:
            return v.number() == 0.0;
        case JsonKind::String:
            return v.text().empty();
        default:
            v.skip();
            return false;
    }
}

// How the last occurrence of a member looked.
enum class Seen { Absent, Good, Bad };

// A member that must be text.
void readText(JsonValue& v, std::string& out, Seen& seen) {
    seen = v.read_text(out) ? Seen::Good : Seen::Bad;
}

// A member that must be a number.
void readNumber(JsonValue& v, double& out, Seen& seen) {
    if (v.kind() == JsonKind::Number) {
        out = v.number();
        seen = Seen::Good;
    } else {
        seen = Seen::Bad;
    }
}

// An optional member: null means absent; a value of another kind is bad.
template <class T, class Get>
void readOptional(JsonValue& v, JsonKind kind, std::optional<T>& out, Seen& seen, Get get) {
    out.reset();
    seen = Seen::Absent;
    if (v.kind() == kind) {
        out = get(v);
        seen = Seen::Good;
    } else if (v.kind() != JsonKind::Null) {
        seen = Seen::Bad;
    }
}

void keepExtra(nlohmann::json& extra, std::string_view key, JsonValue& v) {
    if (extra.is_null()) extra = nlohmann::json::object();
    extra[std::string(key)] = v.tree();
}

// A list member: an array read element by element, or a value that reads as
// an empty list.
template <class Element>
void readList(JsonValue& v, const std::string& where, Shape& shape, Element&& element) {
    if (v.kind() == JsonKind::Array) {
        v.elements(element);
    } else if (!isFalsy(v)) {
        shape.note(where + " is not a list");
    }
}

// The name of a list element in a problem, made only when there is one.
struct Where {
    const std::string& list;
    std::size_t index;
    std::string str() const { return list + "[" + std::to_string(index) + "]"; }
};
std::string operator+(const Where& where, const char* text) { return where.str() + text; }

Account readAccount(JsonValue& v, const Where& where, Shape& shape) {
    Account a;
    if (v.kind() != JsonKind::Object) {
        shape.note(where + " is not an object");
        return a;
    }
    Seen id = Seen::Absent, name = Seen::Absent, type = Seen::Absent;
    Seen subtype = Seen::Absent, hidden = Seen::Absent, order = Seen::Absent;
    v.members([&](std::string_view key, JsonValue& m) {
        if (key == "id") {
            readText(m, a.id, id);
        } else if (key == "name") {
            readText(m, a.name, name);
        } else if (key == "type") {
            readText(m, a.type, type);
        } else if (key == "subtype") {
            readOptional(m, JsonKind::String, a.subtype, subtype,
                         [](JsonValue& t) { return std::string(t.text()); });
        } else if (key == "hidden") {
            readOptional(m, JsonKind::Boolean, a.hidden, hidden,
                         [](JsonValue& t) { return t.boolean(); });
        } else if (key == "order") {
            readOptional(m, JsonKind::Number, a.order, order,
                         [](JsonValue& t) { return t.number(); });
        } else {
            keepExtra(a.extra, key, m);
        }
    });
    for (auto [seen, member] : {std::pair{id, "id"}, {name, "name"}, {type, "type"}}) {
        if (seen == Seen::Absent) shape.note(where + " has no " + member);
        if (seen == Seen::Bad) shape.note(where + "." + member + " is not a text");
    }
    if (subtype == Seen::Bad) shape.note(where + ".subtype is not a text");
    if (hidden == Seen::Bad) shape.note(where + ".hidden is not true or false");
    if (order == Seen::Bad) shape.note(where + ".order is not a number");
    return a;
}

// The account ids of one document read: each distinct text is made once and
// shared by every entry that names it.
class AccountIds {
public:
    // The id of the entry at `place` in its record's list.
    AccountId get(std::string_view text, std::size_t place) {
        // Records usually name the accounts in the same order: the record
        // before most likely had this id at the same place.
        if (place < byPlace_.size() && byPlace_[place] == text) return byPlace_[place];
        auto it = ids_.find(text);
        if (it == ids_.end()) {
            AccountId id(text);
            it = ids_.emplace(id.str(), std::move(id)).first;
        }
        if (place >= byPlace_.size()) byPlace_.resize(place + 1);
        byPlace_[place] = it->second;
        return it->second;
    }

private:
    // Keys view the text of their own value.
    std::unordered_map<std::string_view, AccountId> ids_;
    std::vector<AccountId> byPlace_;
};

// Fills an entry in place: its list is long, and a moved entry costs a
// second construction and destruction.
void readEntry(JsonValue& v, const Where& where, Shape& shape, AccountIds& ids, BalanceEntry& e) {
    if (v.kind() != JsonKind::Object) {
        shape.note(where + " is not an object");
        return;
    }
    Seen id = Seen::Absent, amount = Seen::Absent;
    v.members([&](std::string_view key, JsonValue& m) {
        if (key == "accountId") {
            if (m.kind() == JsonKind::String) {
                e.accountId = ids.get(m.text(), where.index);
                id = Seen::Good;
            } else {
                id = Seen::Bad;
            }
        } else if (key == "amount") {
            readNumber(m, e.amount, amount);
        } else {
            keepExtra(e.extra, key, m);
        }
    });
    if (id == Seen::Absent) shape.note(where + " has no accountId");
    if (id == Seen::Bad) shape.note(where + ".accountId is not a text");
    if (amount == Seen::Absent) shape.note(where + " has no amount");
    if (amount == Seen::Bad) shape.note(where + ".amount is not a number");
}

Goal readGoal(JsonValue& v, const Where& where, Shape& shape) {
    Goal g;
    if (v.kind() != JsonKind::Object) {
        shape.note(where + " is not an object");
        return g;
    }
    Seen id = Seen::Absent, name = Seen::Absent, target = Seen::Absent;
    Seen accountId = Seen::Absent, date = Seen::Absent;
    v.members([&](std::string_view key, JsonValue& m) {
        if (key == "id") {
            readText(m, g.id, id);
        } else if (key == "name") {
            readText(m, g.name, name);
        } else if (key == "accountId") {
            readOptional(m, JsonKind::String, g.accountId, accountId,
                         [](JsonValue& t) { return std::string(t.text()); });
        } else if (key == "target") {
            readNumber(m, g.target, target);
        } else if (key == "date") {
            readOptional(m, JsonKind::String, g.date, date,
                         [](JsonValue& t) { return std::string(t.text()); });
        } else {
            keepExtra(g.extra, key, m);
        }
    });
    for (auto [seen, member] : {std::pair{id, "id"}, {name, "name"}}) {
        if (seen == Seen::Absent) shape.note(where + " has no " + member);
        if (seen == Seen::Bad) shape.note(where + "." + member + " is not a text");
    }
    if (target == Seen::Absent) shape.note(where + " has no target");
    if (target == Seen::Bad) shape.note(where + ".target is not a number");
    if (accountId == Seen::Bad) shape.note(where + ".accountId is not a text");
    if (date == Seen::Bad) shape.note(where + ".date is not a text");
    return g;
}

// `entries`: how many entries the record before had, a good guess for this one.
Snapshot readSnapshot(JsonValue& v, const Where& where, Shape& shape, std::size_t& entries,
                      AccountIds& ids) {
    Snapshot s;
    if (v.kind() != JsonKind::Object) {
        shape.note(where + " is not an object");
        return s;
    }
    Seen id = Seen::Absent, date = Seen::Absent;
    v.members([&](std::string_view key, JsonValue& m) {
        if (key == "id") {
            readText(m, s.id, id);
        } else if (key == "date") {
            readText(m, s.date, date);
        } else if (key == "balances") {
            s.balances.clear();
            s.balances.reserve(entries);
            Shape listShape;
            const std::string list = where + ".balances";
            readList(m, list, listShape, [&](JsonValue& e) {
                const Where place{list, s.balances.size()};
                readEntry(e, place, listShape, ids, s.balances.emplace_back());
            });
            entries = s.balances.size();
            if (!listShape.error.empty()) shape.note(listShape.error);
        } else {
            keepExtra(s.extra, key, m);
        }
    });
    if (id == Seen::Absent) shape.note(where + " has no text id");
    if (id == Seen::Bad) shape.note(where + ".id is not a text");
    if (date == Seen::Absent) shape.note(where + " has no text date");
    if (date == Seen::Bad) shape.note(where + ".date is not a text");
    return s;
}

// A document read so far, with the first problem of each of its lists.
struct Partial {
    FinanceData data;
    Shape lists[4];
    std::size_t entries = 0;
    AccountIds ids;

    std::string firstProblem() const {
        for (const auto& s : lists)
            if (!s.error.empty()) return s.error;
        return {};
    }
};

// One of the list members of a document; false for any other key.
// Each occurrence replaces the earlier one, as in a JSON reader's object.
bool readDocumentMember(std::string_view key, JsonValue& v, Partial& d) {
    const std::string list(key);
    if (key == "accounts") {
        d.data.accounts.clear();
        d.lists[0] = {};
        readList(v, list, d.lists[0], [&](JsonValue& e) {
            d.data.accounts.push_back(
                readAccount(e, Where{list, d.data.accounts.size()}, d.lists[0]));
        });
    } else if (key == "balances") {
        d.data.balances.clear();
        d.lists[1] = {};
        readList(v, list, d.lists[1], [&](JsonValue& e) { d.data.balances.push_back(e.tree()); });
    } else if (key == "snapshots") {
        d.data.snapshots.clear();
        d.lists[2] = {};
        readList(v, list, d.lists[2], [&](JsonValue& e) {
            d.data.snapshots.push_back(readSnapshot(e, Where{list, d.data.snapshots.size()},
                                                    d.lists[2], d.entries, d.ids));
        });
    } else if (key == "goals") {
        d.data.goals.clear();
        d.lists[3] = {};
        readList(v, list, d.lists[3], [&](JsonValue& e) {
            d.data.goals.push_back(readGoal(e, Where{list, d.data.goals.size()}, d.lists[3]));
        });
    } else {
        return false;
    }
    return true;
}

}  // namespace

Result<FinanceData> financeDataFromText(JsonInput text) {
    // The text may be the envelope or a bare document; which one is known only
    // once the whole object has been read, so both are read.
    enum class Data { NotAnObject, Falsy, Document, OtherValue };
    struct Read {
        Data data = Data::NotAnObject;
        Partial bare, inner;
    };
    auto read = read_json(text, [](JsonValue& root) {
        Read r;
        if (root.kind() != JsonKind::Object) return r;
        r.data = Data::Falsy;
        root.members([&](std::string_view key, JsonValue& v) {
            if (readDocumentMember(key, v, r.bare) || key != "data") return;
            if (v.kind() == JsonKind::Object) {
                r.inner = Partial{};
                v.members([&](std::string_view innerKey, JsonValue& m) {
                    readDocumentMember(innerKey, m, r.inner);
                });
                r.data = Data::Document;
            } else {
                r.data = isFalsy(v) ? Data::Falsy : Data::OtherValue;
            }
        });
        return r;
    });
    if (!read) return fail("Failed to parse finance data: " + read.error());
    auto invalid = [](const std::string& what) { return fail("Invalid finance data: " + what); };
    Read& r = *read;
    switch (r.data) {
        case Data::NotAnObject:
        case Data::OtherValue:
            return invalid("the document is not an object");
        case Data::Document:
            if (auto problem = r.inner.firstProblem(); !problem.empty()) return invalid(problem);
            return std::move(r.inner.data);
        case Data::Falsy:
            break;
    }
    if (auto problem = r.bare.firstProblem(); !problem.empty()) return invalid(problem);
    return std::move(r.bare.data);
}

}  // namespace saldovyn
