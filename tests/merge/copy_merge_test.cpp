// Two computers sharing one data folder through each sync engine, driven
// through the commands that the window's stores and `saldovyn call` use.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "crypto/encryption.h"
#include "finance/finance_data.h"
#include "storage/computer_folder.h"
#include "storage/kept_versions.h"
#include "support/ancestry.h"
#include "support/documents.h"
#include "support/sync_simulator.h"
#include "support/temp_home.h"
#include "transactions/transaction_data.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;
using test::Engine;

struct Computer {
    AppConfig config;
    CommandContext ctx{config};
};

class TwoComputers : public ::testing::TestWithParam<Engine> {
protected:
    test::TempHome home;
    test::SyncSimulator sim{home.path() / "sim", GetParam()};
    Computer a{sim.computer('A')}, b{sim.computer('B')};
    std::optional<std::string> password;

    json pw() const { return password ? json(*password) : json(); }
    Computer& at(char which) { return which == 'A' ? a : b; }

    void SetUp() override {
        FinanceData start;
        start.accounts = {test::cashAccount("lon", "Lönekonto"),
                          test::cashAccount("spar", "Sparkonto")};
        start.snapshots = {
            Snapshot{"dec", "2026-12-05", {{"lon", 38000, {}}, {"spar", 1000, {}}}, {}}};
        put('A', start);
    }
    void protect(const std::string& secret) {
        ASSERT_TRUE(
            dispatch(a.ctx, "set_user_password", {{"userName", "anna"}, {"password", secret}}));
        password = secret;
    }
    void put(char which, const FinanceData& doc) {
        auto r =
            dispatch(at(which).ctx, "write_finance_data",
                     {{"userName", "anna"}, {"data", financeDataToText(doc)}, {"password", pw()}});
        ASSERT_TRUE(r.ok()) << r.error();
    }
    FinanceData finance(char which) {
        auto r = dispatch(at(which).ctx, "read_finance_data",
                          {{"userName", "anna"}, {"password", pw()}});
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() ? financeDataFromText(r->get<std::string>()).value() : FinanceData{};
    }
    // One change as the stores make it: read, change, write over what was read.
    void edit(char which, const std::function<void(FinanceData&)>& change) {
        auto read = dispatch(at(which).ctx, "read_finance_data_stamped",
                             {{"userName", "anna"}, {"password", pw()}});
        ASSERT_TRUE(read.ok()) << read.error();
        FinanceData doc = financeDataFromText((*read)["data"].get<std::string>()).value();
        change(doc);
        auto written = dispatch(at(which).ctx, "write_finance_data_stamped",
                                {{"userName", "anna"},
                                 {"data", financeDataToText(doc)},
                                 {"password", pw()},
                                 {"expectedStamp", (*read)["stamp"]}});
        ASSERT_TRUE(written.ok()) << written.error();
    }
    static std::function<void(FinanceData&)> cell(const char* account, double amount) {
        return [=](FinanceData& d) {
            for (auto& e : d.snapshots[0].balances)
                if (e.accountId == account) e.amount = amount;
        };
    }
    std::vector<std::string> copies(char which) {
        auto r = dispatch(at(which).ctx, "list_conflict_copies", {{"userName", "anna"}});
        EXPECT_TRUE(r.ok()) << r.error();
        std::vector<std::string> names;
        if (r.ok())
            for (const auto& c : *r) names.push_back(c["name"]);
        return names;
    }
    // The computer that has the copy (every engine leaves it on the one whose change lost).
    char holder() { return copies('A').empty() ? 'B' : 'A'; }
    Result<json> merge(char which, json choices = nullptr, json extra = json::object()) {
        const auto names = copies(which);
        EXPECT_EQ(names.size(), 1u);
        json args = {{"userName", "anna"},
                     {"copyName", names.empty() ? "" : names[0]},
                     {"password", pw()},
                     {"choices", choices}};
        args.update(extra);
        return dispatch(at(which).ctx, "merge_conflict_copy", args);
    }
    // Both sides apart, then the engine meets them: one conflict copy.
    void apart(const std::function<void(FinanceData&)>& onA,
               const std::function<void(FinanceData&)>& onB) {
        sim.sync();
        edit('B', [](FinanceData&) {});  // B has opened the profile before
        sim.sync();
        edit('A', onA);
        edit('B', onB);
        ASSERT_EQ(sim.sync().size(), 1u);
    }
    double amount(const FinanceData& d, const char* account) {
        return *d.snapshots.at(0).amountFor(account);
    }
    // The revision of a computer's balances.json.
    std::string revision(char which) {
        const auto named =
            test::ancestry_of(test::slurp(sim.profile(which, "anna") / "balances.json"));
        return named ? named->revision : std::string();
    }
    // A computer that pruned more than the other: it no longer keeps `revision`.
    void forget(char which, const std::string& revision) {
        auto kept = KeptVersions::open(at(which).config, "anna", "balances.json");
        ASSERT_TRUE(kept.ok()) << kept.error();
        ASSERT_TRUE(kept->has(revision));
        for (const char* suffix : {".ancestry", ".stored"})
            fs::remove(kept->folder() / (revision + suffix));
    }
    static std::string flipped(std::string text) {
        text[text.size() / 2] ^= 0x20;
        return text;
    }
};

TEST_P(TwoComputers, DifferentCellsOfOneRecordInSequenceNeedNoMerge) {
    sim.sync();
    edit('A', cell("lon", 38397));
    sim.sync();
    edit('B', cell("spar", 1200));
    EXPECT_TRUE(sim.sync().empty());
    for (char which : {'A', 'B'}) {
        EXPECT_EQ(amount(finance(which), "lon"), 38397);
        EXPECT_EQ(amount(finance(which), "spar"), 1200);
    }
}

TEST_P(TwoComputers, DifferentCellsApartAreMergedAndTheCopyLeaves) {
    apart(cell("lon", 38397), cell("spar", 1200));
    const char with = holder();
    auto merged = merge(with);
    ASSERT_TRUE(merged.ok()) << merged.error();
    EXPECT_EQ((*merged)["base"], "shared");
    EXPECT_TRUE((*merged)["conflicts"].empty());
    EXPECT_TRUE((*merged)["written"]);
    EXPECT_TRUE((*merged)["removed"]);
    EXPECT_TRUE(copies(with).empty());
    EXPECT_TRUE(sim.sync().empty());
    for (char which : {'A', 'B'}) {
        SCOPED_TRACE(which);
        EXPECT_TRUE(copies(which).empty());
        EXPECT_EQ(amount(finance(which), "lon"), 38397);
        EXPECT_EQ(amount(finance(which), "spar"), 1200);
    }
}

TEST_P(TwoComputers, TheSameCellApartIsAskedAndTakesTheChoice) {
    apart(cell("lon", 38397), cell("lon", 38500));
    const char with = holder();
    const std::string before = test::slurp(sim.profile(with, "anna") / "balances.json");
    auto asked = merge(with);
    ASSERT_TRUE(asked.ok()) << asked.error();
    ASSERT_EQ((*asked)["conflicts"].size(), 1u);
    const json& conflict = (*asked)["conflicts"][0];
    EXPECT_EQ(conflict["id"], "snapshot/dec/balance/lon");
    EXPECT_EQ(conflict["subject"], "2026-12-05 · Lönekonto");
    EXPECT_FALSE((*asked)["written"]);
    EXPECT_EQ(test::slurp(sim.profile(with, "anna") / "balances.json"), before);
    ASSERT_EQ(copies(with).size(), 1u);
    // The copy's value, whichever computer it came from.
    const double theirs = conflict["copy"];
    auto chosen = merge(with, {{"snapshot/dec/balance/lon", "copy"}});
    ASSERT_TRUE(chosen.ok()) << chosen.error();
    EXPECT_TRUE((*chosen)["written"]);
    EXPECT_EQ(amount(finance(with), "lon"), theirs);
    EXPECT_TRUE(copies(with).empty());
}

TEST_P(TwoComputers, ARecordDeletedOnOneAndEditedOnTheOtherIsKeptAndReported) {
    apart([](FinanceData& d) { d.snapshots.clear(); }, cell("spar", 5));
    auto merged = merge(holder());
    ASSERT_TRUE(merged.ok()) << merged.error();
    ASSERT_EQ((*merged)["kept"].size(), 1u);
    EXPECT_EQ((*merged)["kept"][0]["id"], "snapshot/dec");
    EXPECT_EQ((*merged)["kept"][0]["subject"], "Månadskollen 2026-12-05");
    sim.sync();
    EXPECT_EQ(amount(finance('A'), "spar"), 5);
    EXPECT_EQ(finance('A'), finance('B'));
}

TEST_P(TwoComputers, AnAccountAddedOnOneAndAStatementImportedOnTheOther) {
    sim.sync();
    edit('B', [](FinanceData&) {});
    sim.sync();
    edit('A', [](FinanceData& d) { d.accounts.push_back(test::cashAccount("bil", "Billån")); });
    // The import makes the cash account it needs and writes the transactions.
    edit('B', [](FinanceData& d) { d.accounts.push_back(test::cashAccount("kort", "Kortkonto")); });
    TransactionDocument imported;
    imported.categories = DEFAULT_CATEGORIES;
    imported.transactions = {
        Transaction{"t1", "2026-12-03", -125, "ICA", "kort", "cat-mat", false}};
    ASSERT_TRUE(dispatch(
        b.ctx, "write_transaction_data",
        {{"userName", "anna"},
         {"data", serialiseTransactionDocument(imported.transactions, imported.categories).value()},
         {"password", pw()}}));
    ASSERT_EQ(sim.sync().size(), 1u);
    ASSERT_TRUE(merge(holder()).ok());
    sim.sync();
    for (char which : {'A', 'B'}) {
        std::vector<std::string> ids;
        for (const auto& acc : finance(which).accounts) ids.push_back(acc.id);
        EXPECT_EQ(ids, (std::vector<std::string>{"lon", "spar", "bil", "kort"}));
        auto t = dispatch(at(which).ctx, "read_transaction_data",
                          {{"userName", "anna"}, {"password", pw()}});
        ASSERT_TRUE(t.ok()) << t.error();
        EXPECT_EQ(parseTransactionDocument(t->get<std::string>()).value().transactions.size(), 1u);
    }
}

// Both computers make their first transactions.json apart: the versions share
// no ancestor, so the merge is the union of both.
TEST_P(TwoComputers, FirstImportsOnBothComputersApartAreUnited) {
    sim.sync();
    auto import = [&](char which, Transaction t) {
        TransactionDocument d;
        d.categories = DEFAULT_CATEGORIES;
        d.transactions = {std::move(t)};
        auto r = dispatch(
            at(which).ctx, "write_transaction_data",
            {{"userName", "anna"},
             {"data", serialiseTransactionDocument(d.transactions, d.categories).value()},
             {"password", pw()}});
        ASSERT_TRUE(r.ok()) << r.error();
    };
    import('A', Transaction{"t1", "2026-12-03", -125, "ICA", "lon", "cat-mat", false});
    import('B', Transaction{"t2", "2026-12-04", -60, "SL", "lon", std::nullopt, false});
    ASSERT_EQ(sim.sync().size(), 1u);
    auto merged = merge(holder());
    ASSERT_TRUE(merged.ok()) << merged.error();
    EXPECT_EQ((*merged)["base"], "none");
    EXPECT_TRUE((*merged)["conflicts"].empty()) << merged->dump();
    sim.sync();
    for (char which : {'A', 'B'}) {
        auto t = dispatch(at(which).ctx, "read_transaction_data",
                          {{"userName", "anna"}, {"password", pw()}});
        ASSERT_TRUE(t.ok()) << t.error();
        const auto doc = parseTransactionDocument(t->get<std::string>()).value();
        std::vector<std::string> ids;
        for (const auto& x : doc.transactions) ids.push_back(x.id);
        EXPECT_EQ(ids, (std::vector<std::string>{"t2", "t1"})) << which;
    }
}

TEST_P(TwoComputers, AProtectedProfileMergesItsCopyAndKeepsNothingInTheClear) {
    protect("hemligt");
    apart(cell("lon", 38397), cell("spar", 1200));
    const char with = holder();
    ASSERT_TRUE(merge(with).ok());
    sim.sync();
    EXPECT_EQ(amount(finance('B'), "lon"), 38397);
    EXPECT_EQ(amount(finance('B'), "spar"), 1200);
    // What each computer kept, its copies included, is as encrypted as the folder.
    for (const auto& entry : fs::recursive_directory_iterator(home.state_dir())) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = test::slurp(entry.path());
        EXPECT_EQ(bytes.find("Lönekonto"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("38397"), std::string::npos) << entry.path();
    }
}

TEST_P(TwoComputers, ACopyThatCannotBeReadIsReportedAndLeftInPlace) {
    protect("hemligt");
    apart(cell("lon", 1), cell("spar", 2));
    const char with = holder();
    const fs::path copy = sim.profile(with, "anna") / copies(with).at(0);
    const std::string original = test::slurp(copy);
    const std::string plain = decrypt_data(original, "hemligt").value();
    struct Case {
        const char* name;
        std::string bytes;
        json extra;  // the password the copy is opened with, when not the profile's
        ErrorCode code;
    };
    // The profile's own password (as config.json's hash says) that does not
    // open a copy finds it damaged or not yet fully synced; only a copy tried
    // with another password is one of another password.
    const std::vector<Case> cases = {
        {"another password",
         encrypt_data(plain, "annat").value(),
         {{"copyPassword", "fel"}},
         ErrorCode::CopyOtherPassword},
        // Cut short, as an interrupted transfer leaves it: anywhere, and at a
        // four-character boundary, where what is left is still Base64.
        {"damaged", original.substr(0, original.size() / 2 + 1), json::object(),
         ErrorCode::CopyDamaged},
        {"cut at four characters", original.substr(0, original.size() / 2 / 4 * 4), json::object(),
         ErrorCode::CopyDamaged},
        {"cut and tried with the profile's password",
         original.substr(0, original.size() - 8),
         {{"copyPassword", "hemligt"}},
         ErrorCode::CopyDamaged},
        // A byte changed in the middle: the file opens with the password and
        // reads as no document.
        {"a byte changed", encrypt_data(flipped(plain), "hemligt").value(), json::object(),
         ErrorCode::CopyDamaged},
        {"not a document", encrypt_data("[1, 2]", "hemligt").value(), json::object(),
         ErrorCode::CopyNotADocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::spit(copy, c.bytes);
        auto refused = merge(with, nullptr, c.extra);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error_code(), c.code) << refused.error();
        EXPECT_EQ(test::slurp(copy), c.bytes);
    }
    // A password that is not the profile's (changed elsewhere) reads nothing.
    const std::string file = test::slurp(sim.profile(with, "anna") / "balances.json");
    auto stale = merge(with, nullptr, {{"password", "gammalt"}});
    ASSERT_FALSE(stale.ok());
    EXPECT_EQ(stale.error_code(), ErrorCode::WrongPassword) << stale.error();
    EXPECT_EQ(test::slurp(sim.profile(with, "anna") / "balances.json"), file);
    // With the other computer's password the copy merges after all.
    test::spit(copy, cases[0].bytes);
    auto merged = merge(with, nullptr, {{"copyPassword", "annat"}});
    ASSERT_TRUE(merged.ok()) << merged.error();
    EXPECT_TRUE((*merged)["removed"]);
}

// What a computer keeps of a protected profile (kept versions, merged copies)
// that opens with `password`, or that holds the document in the clear.
std::vector<fs::path> keptUnder(const AppConfig& computer, const std::string& password) {
    std::vector<fs::path> found;
    const fs::path folder = computer_folder(computer).value();
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = test::slurp(entry.path());
        const bool document = entry.path().extension() == ".stored" ||
                              entry.path().parent_path().filename() == "copies";
        if (bytes.find("Lönekonto") != std::string::npos ||
            (document && decrypt_data(bytes, password).ok()))
            found.push_back(entry.path());
    }
    return found;
}

// The copy opened with the other computer's password is kept, as version and
// as merged copy, under this profile's password only.
TEST_P(TwoComputers, ACopyOpenedWithAnotherPasswordIsKeptUnderThisProfilesOwn) {
    protect("hemligt");
    apart(cell("lon", 38397), cell("spar", 1200));
    const char with = holder();
    const fs::path copy = sim.profile(with, "anna") / copies(with).at(0);
    const std::string plain = decrypt_data(test::slurp(copy), "hemligt").value();
    test::spit(copy, encrypt_data(plain, "annat").value());
    auto merged = merge(with, nullptr, {{"copyPassword", "annat"}});
    ASSERT_TRUE(merged.ok()) << merged.error();
    EXPECT_TRUE((*merged)["removed"]);
    EXPECT_EQ(amount(finance(with), "lon"), 38397);
    EXPECT_EQ(amount(finance(with), "spar"), 1200);
    EXPECT_EQ(keptUnder(at(with).config, "annat"), std::vector<fs::path>{});
    // The merged copy stays readable with the profile's password.
    const fs::path copies_folder = computer_folder(at(with).config).value() / "anna" / "copies";
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(copies_folder)) {
        auto opened = decrypt_data(test::slurp(entry.path()), "hemligt");
        kept.push_back(opened.ok() ? *opened : "not under the profile's password");
    }
    EXPECT_EQ(kept, std::vector<std::string>{plain});
}

// A password set or changed on the other computer: once its config.json is
// here, this computer keeps nothing of the profile in the clear or under the
// old password, from the first thing the window asks (whether the profile
// is protected).
TEST_P(TwoComputers, APasswordSetOrChangedElsewhereLeavesNothingUnderTheOldOneHere) {
    struct Step {
        const char* name;
        std::optional<std::string> before;
        std::string after;
    };
    for (const Step& step :
         {Step{"set", std::nullopt, "hemligt"}, Step{"changed", "hemligt", "nytt"}}) {
        SCOPED_TRACE(step.name);
        // A merged copy in this computer's `copies`, versions kept on both.
        const double more = step.before ? 100 : 0;
        apart(cell("lon", 38397 + more), cell("spar", 1200 + more));
        ASSERT_TRUE(merge(holder()).ok());
        sim.sync();
        finance('A');
        finance('B');
        const std::string old = step.before.value_or("");
        if (!step.before) {
            EXPECT_FALSE(keptUnder(a.config, old).empty());
        }
        const json args = step.before ? json{{"userName", "anna"},
                                             {"currentPassword", *step.before},
                                             {"newPassword", step.after}}
                                      : json{{"userName", "anna"}, {"password", step.after}};
        ASSERT_TRUE(
            dispatch(b.ctx, step.before ? "change_user_password" : "set_user_password", args));
        password = step.after;
        ASSERT_TRUE(sim.sync().empty());
        auto asked = dispatch(a.ctx, "has_password", {{"userName", "anna"}});
        ASSERT_TRUE(asked.ok()) << asked.error();
        EXPECT_EQ(keptUnder(a.config, old), std::vector<fs::path>{});
        // And the profile goes on under the new password on both.
        edit('A', cell("lon", 1));
        sim.sync();
        EXPECT_EQ(amount(finance('B'), "lon"), 1);
        EXPECT_EQ(keptUnder(b.config, old), std::vector<fs::path>{});
    }
}

TEST_P(TwoComputers, EveryComputerWithTheCopyMergesItToTheSameBytes) {
    sim.sync();
    edit('B', [](FinanceData&) {});
    sim.sync();
    // B has pruned the version both had last: it merges from an older one,
    // which leads to the same document here.
    const std::string shared = revision('B');
    edit('A', cell("lon", 38397));
    edit('B', cell("spar", 1200));
    forget('B', shared);
    ASSERT_EQ(sim.sync().size(), 1u);
    std::vector<char> holders;
    for (char which : {'A', 'B'})
        if (!copies(which).empty()) holders.push_back(which);
    // Nextcloud keeps its copy on the computer whose change lost.
    EXPECT_EQ(holders.size(), GetParam() == Engine::Nextcloud ? 1u : 2u);
    for (char which : holders) ASSERT_TRUE(merge(which).ok());
    if (holders.size() == 1) sim.sync();
    const std::string file = "users/anna/balances.json";
    EXPECT_EQ(test::slurp(sim.folder('A') / file), test::slurp(sim.folder('B') / file));
    EXPECT_TRUE(sim.sync().empty());
}

// B pruned the version both had last, so it merges the same copy from an
// older one and decides a record otherwise than A. Its merge is another
// revision, and when the engine meets the two merges the one that lost is
// merged, not taken as already merged.
TEST_P(TwoComputers, MergesOfOneCopyFromDifferentBasesAreDifferentRevisionsAndMeet) {
    if (GetParam() == Engine::Nextcloud) GTEST_SKIP() << "its copy stays on one computer";
    sim.sync();
    edit('B', [](FinanceData&) {});
    sim.sync();
    edit('A', [](FinanceData& d) {
        d.snapshots.push_back(Snapshot{"nov", "2026-11-05", {{"lon", 37000, {}}}, {}});
        sortSnapshots(d.snapshots);
    });
    sim.sync();
    const std::string shared = revision('A');
    edit('A', [](FinanceData& d) {
        std::erase_if(d.snapshots, [](const Snapshot& s) { return s.id == "nov"; });
        cell("lon", 38397)(d);
    });
    edit('B', cell("spar", 1200));
    forget('B', shared);
    ASSERT_EQ(sim.sync().size(), 1u);
    for (char which : {'A', 'B'}) {
        auto merged = merge(which);
        ASSERT_TRUE(merged.ok()) << merged.error();
        EXPECT_EQ((*merged)["base"], "shared");
        EXPECT_TRUE((*merged)["written"]);
    }
    ASSERT_NE(finance('A'), finance('B'));
    EXPECT_NE(revision('A'), revision('B'));

    ASSERT_EQ(sim.sync().size(), 1u);
    const char with = holder();
    auto again = merge(with);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_NE((*again)["base"], "contained");
    sim.sync();
    EXPECT_TRUE(copies('A').empty());
    EXPECT_TRUE(copies('B').empty());
    EXPECT_EQ(finance('A'), finance('B'));
    EXPECT_EQ(amount(finance('A'), "spar"), 1200);
}

TEST_P(TwoComputers, ACopyFromAnOlderProgramStartsFromTheNearestKeptVersion) {
    apart(cell("lon", 38397), cell("spar", 1200));
    const char with = holder();
    const fs::path copy = sim.profile(with, "anna") / copies(with).at(0);
    test::spit(copy, test::without_revisions(test::slurp(copy)));
    auto merged = merge(with);
    ASSERT_TRUE(merged.ok()) << merged.error();
    EXPECT_EQ((*merged)["base"], "nearest");
    EXPECT_TRUE((*merged)["conflicts"].empty());
    EXPECT_EQ(amount(finance(with), "lon"), 38397);
    EXPECT_EQ(amount(finance(with), "spar"), 1200);
}

TEST_P(TwoComputers, ACopyOfConfigJsonIsListedButNeverMerged) {
    const std::string name = sim.conflictName("config.json", 'A');
    test::spit(sim.profile('A', "anna") / name, R"({"password_hash": null, "encrypted": false})");
    auto listed = dispatch(a.ctx, "list_conflict_copies", {{"userName", "anna"}});
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ((*listed)[0]["file"], "config.json");
    auto refused =
        dispatch(a.ctx, "merge_conflict_copy", {{"userName", "anna"}, {"copyName", name}});
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(fs::exists(sim.profile('A', "anna") / name));
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoComputers,
                         ::testing::Values(Engine::Syncthing, Engine::Nextcloud, Engine::Dropbox),
                         [](const auto& test_case) {
                             switch (test_case.param) {
                                 case Engine::Syncthing:
                                     return std::string("Syncthing");
                                 case Engine::Nextcloud:
                                     return std::string("Nextcloud");
                                 case Engine::Dropbox:
                                     break;
                             }
                             return std::string("Dropbox");
                         });

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
