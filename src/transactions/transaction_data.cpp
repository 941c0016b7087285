#include "transactions/transaction_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/file_io.h"
#include "text/json_text.h"
#include "transactions/default_categories.h"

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

// Reads a document of the usual shape straight into the records, without
// building the whole JSON tree first (a long history is tens of thousands of
// objects). Anything it is not sure about (a parse error, a missing or
// mistyped member, a repeated key, an unusual layout) makes it give up, and
// the tree-based reader below decides, with its error texts.
class FastReader : public nlohmann::json_sax<json> {
public:
    std::optional<TransactionDocument> result() {
        if (failed_) return std::nullopt;
        Lists& chosen = sawData_ ? data_ : top_;
        return TransactionDocument{std::move(chosen.transactions), std::move(chosen.categories)};
    }

    bool null() override { return value(Kind::Null); }
    bool boolean(bool v) override {
        if (skip_ > 0) return true;
        if (inRecord_ && list_ == List::Transactions && bit_ == kIsTransfer) {
            transaction_.isTransfer = v;
            return true;
        }
        return value(Kind::Other);
    }
    bool number_integer(number_integer_t v) override { return number(double(v)); }
    bool number_unsigned(number_unsigned_t v) override { return number(double(v)); }
    bool number_float(number_float_t v, const string_t&) override { return number(v); }
    bool string(string_t& v) override {
        if (skip_ > 0) return true;
        if (!inRecord_) return value(Kind::Other);
        if (list_ == List::Transactions) {
            switch (bit_) {
                case kId:
                    transaction_.id = std::move(v);
                    return true;
                case kDate:
                    transaction_.date = std::move(v);
                    return true;
                case kDescription:
                    transaction_.description = std::move(v);
                    return true;
                case kAccountId:
                    transaction_.accountId = std::move(v);
                    return true;
                case kCategoryId:
                    // An empty id has always meant "no category".
                    if (!v.empty()) transaction_.categoryId = std::move(v);
                    return true;
                default:
                    break;
            }
        } else {
            switch (bit_) {
                case kId:
                    category_.id = std::move(v);
                    return true;
                case kName:
                    category_.name = std::move(v);
                    return true;
                case kType:
                    category_.type = std::move(v);
                    return true;
                default:
                    break;
            }
        }
        return value(Kind::Other);
    }
    bool binary(binary_t&) override { return giveUp(); }

    bool start_object(std::size_t) override {
        if (skip_ > 0) return ++skip_, true;
        if (inList()) {
            seen_ = 0;
            transaction_ = Transaction{};
            category_ = Category{};
            inRecord_ = true;
            return true;
        }
        if (depth_ == 0) return ++depth_, true;
        if (atPayload() && (key_ == "transactions" || key_ == "categories")) return giveUp();
        if (depth_ == 1 && !inData_ && key_ == "data") {
            sawData_ = inData_ = true;
            return ++depth_, true;
        }
        return nested();
    }
    bool end_object() override {
        if (skip_ > 0) return --skip_, true;
        if (inRecord_) {
            inRecord_ = false;
            Lists& lists = inData_ ? data_ : top_;
            if (list_ == List::Transactions) {
                constexpr int required = kId | kDate | kDescription | kAccountId | kAmount;
                if ((seen_ & required) != required) return giveUp();
                lists.transactions.push_back(std::move(transaction_));
            } else {
                constexpr int required = kId | kName | kType;
                if ((seen_ & required) != required) return giveUp();
                lists.categories.push_back(std::move(category_));
            }
            return true;
        }
        --depth_;
        if (inData_ && depth_ == 1) inData_ = false;
        return true;
    }
    bool start_array(std::size_t) override {
        if (skip_ > 0) return ++skip_, true;
        if (inList() || depth_ == 0) return giveUp();
        if (atPayload() && (key_ == "transactions" || key_ == "categories")) {
            list_ = key_ == "transactions" ? List::Transactions : List::Categories;
            return true;
        }
        if (depth_ == 1 && !inData_ && key_ == "data") return giveUp();
        return nested();
    }
    bool end_array() override {
        if (skip_ > 0) return --skip_, true;
        list_ = List::None;
        return true;
    }
    bool key(string_t& k) override {
        if (skip_ > 0) return true;
        if (inRecord_) {
            bit_ = memberBit(k, list_);
            if (bit_ != 0 && (seen_ & bit_)) return giveUp();  // a repeated member
            seen_ |= bit_;
            return true;
        }
        key_ = k;
        int& seen = inData_ ? dataSeen_ : topSeen_;
        const int bit = k == "transactions" ? 1 : k == "categories" ? 2 : k == "data" ? 4 : 0;
        if (bit != 0 && (seen & bit)) return giveUp();
        seen |= bit;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return giveUp();
    }

private:
    enum class Kind { Null, Other };
    enum class List { None, Transactions, Categories };
    struct Lists {
        std::vector<Transaction> transactions;
        std::vector<Category> categories;
    };
    // The members the reader stores, one bit each (0: a member it ignores).
    static constexpr int kId = 1, kDate = 2, kDescription = 4, kAccountId = 8, kAmount = 16,
                         kCategoryId = 32, kIsTransfer = 64, kName = 128, kType = 256;

    static int memberBit(std::string_view k, List list) {
        if (k == "id") return kId;
        if (list == List::Transactions) {
            if (k == "date") return kDate;
            if (k == "description") return kDescription;
            if (k == "accountId") return kAccountId;
            if (k == "amount") return kAmount;
            if (k == "categoryId") return kCategoryId;
            if (k == "isTransfer") return kIsTransfer;
        } else {
            if (k == "name") return kName;
            if (k == "type") return kType;
        }
        return 0;
    }

    bool giveUp() {
        failed_ = true;
        return false;
    }
    bool inList() const { return list_ != List::None && !inRecord_; }
    // Where the two lists are read: the document itself, or its data member.
    bool atPayload() const { return inData_ ? depth_ == 2 : depth_ == 1; }
    // An object or list as a member's value: skipped where nothing is read.
    bool nested() {
        if (inRecord_ && bit_ != 0) return giveUp();
        skip_ = 1;
        return true;
    }
    bool number(double v) {
        if (skip_ > 0) return true;
        if (inRecord_ && list_ == List::Transactions && bit_ == kAmount) {
            transaction_.amount = v;
            return true;
        }
        return value(Kind::Other);
    }
    // A value the reader does not store: fine where the tree reader ignores it.
    bool value(Kind kind) {
        if (skip_ > 0) return true;
        if (inRecord_) {
            if (bit_ == 0) return true;
            // null means "absent" for the two optional members only.
            return (kind == Kind::Null && (bit_ == kCategoryId || bit_ == kIsTransfer)) || giveUp();
        }
        if (inList() || depth_ == 0) return giveUp();
        if (depth_ == 1 && !inData_ && key_ == "data") return giveUp();
        if (atPayload() && (key_ == "transactions" || key_ == "categories")) return giveUp();
        return true;
    }

    int depth_ = 0;  // 1 inside the document, 2 inside its data member
    int skip_ = 0;   // depth inside a member that is not read
    bool inData_ = false;
    bool sawData_ = false;
    bool inRecord_ = false;
    bool failed_ = false;
    List list_ = List::None;
    std::string key_;
    int bit_ = 0;
    int seen_ = 0;
    int topSeen_ = 0;
    int dataSeen_ = 0;
    Transaction transaction_;
    Category category_;
    Lists top_, data_;
};

}  // namespace

Result<TransactionDocument> parseTransactionDocument(std::string_view text) {
    if (!json_depth_within(text)) {
        return fail(kParseError + "nesting deeper than " + std::to_string(kMaxJsonDepth) +
                    " levels");
    }
    {
        FastReader reader;
        if (json::sax_parse(text.begin(), text.end(), &reader)) {
            if (auto doc = reader.result()) return std::move(*doc);
        }
    }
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

std::vector<Account> cashAccounts(const std::vector<Account>& accounts) {
    std::vector<Account> out;
    for (const auto& a : accounts) {
        if (a.type == "asset" && a.subtype && *a.subtype == "cash") out.push_back(a);
    }
    return out;
}

}  // namespace saldovyn
