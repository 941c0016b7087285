#include "transactions/transaction_data.h"

#include <algorithm>
#include <cmath>

#include "base/json_read.h"
#include "text/json_text.h"
#include "transactions/default_categories.h"

namespace saldovyn {

// One table serves the demo writer in the backend and the store here.
const std::vector<Category> DEFAULT_CATEGORIES = [] {
    std::vector<Category> out;
    for (const DefaultCategory& c : kDefaultCategories) {
        out.push_back({std::string(c.id), std::string(c.name), std::string(c.type)});
    }
    return out;
}();

namespace {

const std::string kParseError = "Failed to parse transaction data: ";

// How the last occurrence of a member looked.
enum class Seen : unsigned char { Absent, Good, Bad };

void readText(JsonValue& v, std::string& out, Seen& seen) {
    seen = v.read_text(out) ? Seen::Good : Seen::Bad;
}

// A member this code does not know; a repeated one counts with its last value.
void keepUnknown(nlohmann::json& extra, std::string_view key, JsonValue& v) {
    if (extra.is_null()) extra = nlohmann::json::object();
    extra[std::string(key)] = v.tree();
}

// The checks of one record, made once it has been read whole (a repeated
// member counts with its last value), in the order of the schema.
std::string transactionProblem(JsonValue& v, Transaction& t) {
    Seen id = Seen::Absent, date = Seen::Absent, description = Seen::Absent;
    Seen account = Seen::Absent, amount = Seen::Absent;
    bool badCategory = false, badTransfer = false;
    v.members([&](std::string_view key, JsonValue& m) {
        if (key == "id") {
            readText(m, t.id, id);
        } else if (key == "date") {
            readText(m, t.date, date);
        } else if (key == "amount") {
            amount = m.kind() == JsonKind::Number ? Seen::Good : Seen::Bad;
            if (amount == Seen::Good) t.amount = m.number();
        } else if (key == "description") {
            readText(m, t.description, description);
        } else if (key == "accountId") {
            readText(m, t.accountId, account);
        } else if (key == "categoryId") {
            t.categoryId.reset();
            badCategory = false;
            if (m.kind() == JsonKind::String) {
                // An empty id has always meant "no category"; it is never written back.
                if (const std::string_view c = m.text(); !c.empty()) t.categoryId = std::string(c);
            } else {
                badCategory = m.kind() != JsonKind::Null;
            }
        } else if (key == "isTransfer") {
            t.isTransfer = false;
            badTransfer = false;
            if (m.kind() == JsonKind::Boolean) {
                t.isTransfer = m.boolean();
            } else {
                badTransfer = m.kind() != JsonKind::Null;
            }
        } else {
            keepUnknown(t.extra, key, m);
        }
    });
    for (auto [seen, member] : {std::pair{id, "id"},
                                {date, "date"},
                                {description, "description"},
                                {account, "accountId"}}) {
        if (seen != Seen::Good) return std::string(member) + " is missing or not text";
    }
    if (amount != Seen::Good) return "amount is missing or not a number";
    if (badCategory) return "categoryId is not text";
    if (badTransfer) return "isTransfer is not a boolean";
    return {};
}

std::string categoryProblem(JsonValue& v, Category& c) {
    Seen id = Seen::Absent, name = Seen::Absent, type = Seen::Absent;
    v.members([&](std::string_view key, JsonValue& m) {
        if (key == "id") {
            readText(m, c.id, id);
        } else if (key == "name") {
            readText(m, c.name, name);
        } else if (key == "type") {
            readText(m, c.type, type);
        } else {
            keepUnknown(c.extra, key, m);
        }
    });
    for (auto [seen, member] : {std::pair{id, "id"}, {name, "name"}, {type, "type"}}) {
        if (seen != Seen::Good) return std::string(member) + " is missing or not text";
    }
    return {};
}

// One list of a payload and the first thing wrong with it.
template <class T>
struct List {
    std::vector<T> items;
    std::string problem;

    // A member holding the list: missing or null reads as empty. Each
    // occurrence replaces the earlier one.
    template <class Check>
    void read(JsonValue& v, std::string_view name, const char* itemName, Check check) {
        items.clear();
        problem.clear();
        if (v.kind() == JsonKind::Array) {
            v.elements([&](std::size_t n) { items.reserve(n); },
                       [&](JsonValue& e) {
                           auto where = [&] {
                               return kParseError + itemName + std::to_string(items.size());
                           };
                           T& item = items.emplace_back();
                           if (e.kind() != JsonKind::Object) {
                               if (problem.empty()) problem = where() + " is not an object";
                           } else if (auto p = check(e, item); !p.empty() && problem.empty()) {
                               problem = where() + ": " + p;
                           }
                       });
        } else if (v.kind() != JsonKind::Null) {
            problem = kParseError + std::string(name) + " is not a list";
        }
    }
};

struct Payload {
    List<Transaction> transactions;
    List<Category> categories;

    // A member of the payload object; the others (`accounts` among them) are
    // not read.
    void member(std::string_view key, JsonValue& v) {
        if (key == "transactions") {
            transactions.read(v, key, "transaction ", &transactionProblem);
        } else if (key == "categories") {
            categories.read(v, key, "category ", &categoryProblem);
        }
    }
};

}  // namespace

Result<TransactionDocument> parseTransactionDocument(JsonInput text) {
    // The payload is the data member when there is one, else the document
    // itself; which one is known only at the end, so both are read.
    enum class Data { Absent, Object, Other };
    struct Read {
        bool object = false;
        Data data = Data::Absent;
        Payload top, inner;
    };
    auto read = read_json(text, [](JsonValue& root) {
        Read r;
        if (root.kind() != JsonKind::Object) return r;
        r.object = true;
        root.members([&](std::string_view key, JsonValue& v) {
            if (key != "data") {
                r.top.member(key, v);
            } else if (v.kind() == JsonKind::Object) {
                r.inner = Payload{};
                v.members([&](std::string_view k, JsonValue& m) { r.inner.member(k, m); });
                r.data = Data::Object;
            } else {
                r.data = v.kind() == JsonKind::Null ? Data::Absent : Data::Other;
            }
        });
        return r;
    });
    if (!read) return fail(kParseError + read.error());
    if (!read->object) return fail(kParseError + "the document is not an object");
    if (read->data == Data::Other) return fail(kParseError + "data is not an object");
    Payload& payload = read->data == Data::Object ? read->inner : read->top;
    for (const std::string* problem :
         {&payload.transactions.problem, &payload.categories.problem}) {
        if (!problem->empty()) return fail(*problem);
    }
    return TransactionDocument{std::move(payload.transactions.items),
                               std::move(payload.categories.items)};
}

namespace {

// At least the length of the stored form of a document without unknown
// members or escaped characters, and little more: its texts, and around them
// each record's keys, quotes, commas and indentation, with room for the
// longest number. Reserved at once, the text is not copied as it grows, and
// a large one does not end up holding up to twice its size.
std::size_t storedSize(const std::vector<Transaction>& transactions,
                       const std::vector<Category>& categories) {
    // A member `"key": "text",` on a line of its own at the records' depth.
    constexpr std::size_t kLine = 1 + 8 + 4 + 2 + 1;
    constexpr std::size_t kRecord = 1 + 2 * (1 + 6 + 1);  // the comma, `{` and `}` lines
    constexpr std::size_t kLongestNumber = 24;            // -1.2345678901234567e-123
    std::size_t size = 128;                               // the envelope
    for (const auto& t : transactions) {
        size += kRecord + 5 * kLine + std::string_view("iddateamountdescriptionaccountId").size() +
                kLongestNumber + t.id.size() + t.date.size() + t.description.size() +
                t.accountId.size();
        if (t.categoryId)
            size += kLine + std::string_view("categoryId").size() + t.categoryId->size();
        if (t.isTransfer) size += kLine + std::string_view("isTransfertrue").size();
    }
    for (const auto& c : categories) {
        size += kRecord + 3 * kLine + std::string_view("idnametype").size() + c.id.size() +
                c.name.size() + c.type.size();
    }
    return size;
}

}  // namespace

Result<std::string> serialiseTransactionDocument(const std::vector<Transaction>& transactions,
                                                 const std::vector<Category>& categories) {
    std::string out;
    out.reserve(storedSize(transactions, categories));
    JsonTextWriter w(out);
    w.beginObject();
    w.member("version", 1.0);
    w.key("data");
    w.beginObject();
    w.key("transactions");
    w.beginArray();
    for (const auto& t : transactions) {
        // JSON has no form for these; the document would not read back.
        if (!std::isfinite(t.amount)) {
            return fail("Failed to serialize transaction data: the amount of transaction " + t.id +
                        " is not a finite number");
        }
        w.beginObject();
        w.member("id", t.id);
        w.member("date", t.date);
        w.member("amount", t.amount);
        w.member("description", t.description);
        w.member("accountId", t.accountId);
        if (t.categoryId && !t.categoryId->empty()) {
            w.member("categoryId", *t.categoryId);
        }
        if (t.isTransfer) {
            w.member("isTransfer", true);
        }
        w.members(t.extra);
        w.endObject();
    }
    w.endArray();
    w.key("categories");
    w.beginArray();
    for (const auto& c : categories) {
        w.beginObject();
        w.member("id", c.id);
        w.member("name", c.name);
        w.member("type", c.type);
        w.members(c.extra);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    w.endObject();
    return out;
}

std::vector<Transaction> transactionsForMonth(const std::vector<Transaction>& transactions,
                                              std::string_view month) {
    std::vector<Transaction> out;
    for (const auto& t : transactions) {
        if (std::string_view(t.date).starts_with(month)) out.push_back(t);
    }
    return out;
}

TransactionSummary summarizeTransactions(const std::vector<Transaction>& transactions) {
    TransactionSummary s;
    for (const auto& t : transactions) {
        if (t.isTransfer) continue;
        if (t.amount > 0) {
            s.income += t.amount;
        } else if (t.amount < 0) {
            s.expense += -t.amount;
        }
    }
    s.savings = s.income - s.expense;
    return s;
}

void sortNewestFirst(std::vector<Transaction>& transactions) {
    std::stable_sort(transactions.begin(), transactions.end(),
                     [](const Transaction& a, const Transaction& b) { return a.date > b.date; });
}

std::vector<Account> cashAccounts(const std::vector<Account>& accounts) {
    std::vector<Account> out;
    for (const auto& a : accounts) {
        if (a.type == "asset" && a.subtype && *a.subtype == "cash") out.push_back(a);
    }
    return out;
}

}  // namespace saldovyn
