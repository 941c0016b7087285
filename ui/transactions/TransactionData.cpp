#include "transactions/TransactionData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "demo/default_categories.h"
#include "networth/JsonText.h"

namespace saldovyn {

using nlohmann::json;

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

Result<std::string> requiredText(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) {
        return fail(kParseError + where + ": " + key + " is missing or not text");
    }
    return it->get<std::string>();
}

Result<Transaction> readTransaction(const json& j, size_t index) {
    const std::string where = "transaction " + std::to_string(index + 1);
    if (!j.is_object()) return fail(kParseError + where + " is not an object");
    Transaction t;
    auto id = requiredText(j, "id", where);
    if (!id) return id.take_error();
    auto date = requiredText(j, "date", where);
    if (!date) return date.take_error();
    auto description = requiredText(j, "description", where);
    if (!description) return description.take_error();
    auto account = requiredText(j, "accountId", where);
    if (!account) return account.take_error();
    auto amount = j.find("amount");
    if (amount == j.end() || !amount->is_number()) {
        return fail(kParseError + where + ": amount is missing or not a number");
    }
    t.id = std::move(*id);
    t.date = std::move(*date);
    t.description = std::move(*description);
    t.accountId = std::move(*account);
    t.amount = amount->get<double>();

    if (auto c = j.find("categoryId"); c != j.end() && !c->is_null()) {
        if (!c->is_string()) return fail(kParseError + where + ": categoryId is not text");
        // An empty id has always meant "no category"; it is never written back.
        if (!c->get_ref<const std::string&>().empty()) t.categoryId = c->get<std::string>();
    }
    if (auto f = j.find("isTransfer"); f != j.end() && !f->is_null()) {
        if (!f->is_boolean()) return fail(kParseError + where + ": isTransfer is not a boolean");
        t.isTransfer = f->get<bool>();
    }
    return t;
}

Result<Category> readCategory(const json& j, size_t index) {
    const std::string where = "category " + std::to_string(index + 1);
    if (!j.is_object()) return fail(kParseError + where + " is not an object");
    auto id = requiredText(j, "id", where);
    if (!id) return id.take_error();
    auto name = requiredText(j, "name", where);
    if (!name) return name.take_error();
    auto type = requiredText(j, "type", where);
    if (!type) return type.take_error();
    return Category{std::move(*id), std::move(*name), std::move(*type)};
}

// The list under `key`, or none when the member is missing or null.
Result<const json*> optionalList(const json& payload, const char* key) {
    auto it = payload.find(key);
    if (it == payload.end() || it->is_null()) return static_cast<const json*>(nullptr);
    if (!it->is_array()) return fail(kParseError + key + " is not a list");
    return &*it;
}

}  // namespace

Result<TransactionDocument> parseTransactionDocument(std::string_view text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        return fail(kParseError + e.what());
    }
    if (!doc.is_object()) return fail(kParseError + "the document is not an object");
    const json* payload = &doc;
    if (auto data = doc.find("data"); data != doc.end() && !data->is_null()) {
        if (!data->is_object()) return fail(kParseError + "data is not an object");
        payload = &*data;
    }

    TransactionDocument out;
    auto transactions = optionalList(*payload, "transactions");
    if (!transactions) return transactions.take_error();
    if (*transactions) {
        out.transactions.reserve((*transactions)->size());
        for (size_t i = 0; i < (*transactions)->size(); ++i) {
            auto t = readTransaction((**transactions)[i], i);
            if (!t) return t.take_error();
            out.transactions.push_back(std::move(*t));
        }
    }
    auto categories = optionalList(*payload, "categories");
    if (!categories) return categories.take_error();
    if (*categories) {
        for (size_t i = 0; i < (*categories)->size(); ++i) {
            auto c = readCategory((**categories)[i], i);
            if (!c) return c.take_error();
            out.categories.push_back(std::move(*c));
        }
    }
    return out;
}

Result<std::string> serializeTransactionDocument(const std::vector<Transaction>& transactions,
                                                 const std::vector<Category>& categories) {
    std::string out;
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

}  // namespace saldovyn
