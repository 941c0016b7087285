// Conflict copies as the window meets them: merged when a profile is opened,
// with the undo bar, the panel for conflicts, and a line for what cannot be
// read. The copies are made as a sync engine makes them: another computer
// (its own data folder, so its own kept versions) changes the profile apart
// from this one, and its file lands beside this computer's under a conflict
// name.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/commands.h"
#include "finance/finance_data.h"
#include "shell/ConflictCopyMerge.h"
#include "shell_fixture.h"
#include "support/documents.h"
#include "widgets/Console.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCopy = "balances.sync-conflict-20261215-142233-ABCDEFG.json";

class ConflictCopyTest : public ShellTest {
protected:
    AppConfig here = home.config();
    AppConfig other = [this] {
        AppConfig c;
        c.paths.data_directory = (home.path() / "other").string();
        return c;
    }();

    // The data folders as paths (this computer's is "~/.kronvik").
    fs::path profile(const AppConfig& c) const {
        const fs::path data =
            &c == &here ? home.data_dir() : fs::path(c.paths.data_directory);
        return data / "users" / "Anna";
    }
    fs::path copyPath() const { return profile(here) / kCopy; }

    // One change as the stores make it, on either computer.
    void edit(const AppConfig& at, const std::function<void(FinanceData&)>& change) {
        const CommandContext ctx{at};
        auto read = dispatch(ctx, "read_finance_data_stamped", {{"userName", "Anna"}});
        ASSERT_TRUE(read.ok()) << read.error();
        FinanceData doc = financeDataFromText((*read)["data"].get<std::string>()).value();
        change(doc);
        auto written = dispatch(ctx, "write_finance_data_stamped",
                                {{"userName", "Anna"},
                                 {"data", financeDataToText(doc)},
                                 {"expectedStamp", (*read)["stamp"]}});
        ASSERT_TRUE(written.ok()) << written.error();
    }
    static std::function<void(FinanceData&)> cell(const char* account, double amount) {
        return [=](FinanceData& d) {
            for (auto& e : d.snapshots.at(0).balances)
                if (e.accountId == account) e.amount = amount;
        };
    }
    double amount(const char* account) {
        auto read = dispatch(CommandContext{here}, "read_finance_data", {{"userName", "Anna"}});
        EXPECT_TRUE(read.ok()) << read.error();
        return *financeDataFromText(read->get<std::string>()).value().snapshots.at(0).amountFor(
            account);
    }

    // Both computers start from one document, then each changes it apart;
    // the other computer's version lands here as a Syncthing conflict copy.
    void apart(const std::function<void(FinanceData&)>& here_,
               const std::function<void(FinanceData&)>& there) {
        createProfile("Anna");
        edit(here, [](FinanceData& d) {
            d.accounts = {cashAccount("lon", "Lönekonto"), cashAccount("spar", "Sparkonto")};
            d.snapshots = {
                Snapshot{"dec", "2026-12-05", {{"lon", 38000, {}}, {"spar", 1000, {}}}, {}}};
        });
        fs::create_directories(profile(other).parent_path());
        fs::copy(profile(here), profile(other), fs::copy_options::recursive);
        edit(other, there);
        edit(here, here_);
        fs::copy_file(profile(other) / "balances.json", copyPath());
    }

    QString barText() {
        auto* bar = find<QWidget>("mergeUndoBar");
        return bar ? bar->findChild<QLabel*>("undoText")->text() : QString();
    }
    QRadioButton* choice(const char* side) {
        OverlayDialog* panel = dialog("copyConflictPanel");
        if (!panel) return nullptr;
        for (auto* radio : panel->findChildren<QRadioButton*>(side)) return radio;
        return nullptr;
    }
};

TEST_F(ConflictCopyTest, ACleanMergeIsWrittenOnOpenAndCanBeTakenBack) {
    apart(cell("lon", 38397), cell("spar", 1200));
    open();
    signIn("Anna");

    EXPECT_EQ(amount("lon"), 38397);
    EXPECT_EQ(amount("spar"), 1200);
    EXPECT_FALSE(fs::exists(copyPath()));  // kept in this computer's state folder instead
    EXPECT_EQ(barText(),
              QStringLiteral("Sammanfogade ändringar från en annan dator (%1)").arg(kCopy));
    EXPECT_TRUE(dialogs.notices.isEmpty()) << dialogs.notices.join("\n").toStdString();

    click("undoButton");
    EXPECT_EQ(amount("lon"), 38397);
    EXPECT_EQ(amount("spar"), 1000);
    EXPECT_EQ(find<QWidget>("mergeUndoBar"), nullptr);
}

TEST_F(ConflictCopyTest, ConflictsAskWithThisComputersValueChosenAndAvbrytTouchesNothing) {
    apart(cell("lon", 38397), cell("lon", 38500));
    open();
    signIn("Anna");

    QRadioButton* mine = choice("local");
    QRadioButton* theirs = choice("copy");
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mine->text(), QStringLiteral("38\u00a0397\u00a0kr (den här datorn)"));
    EXPECT_EQ(theirs->text(), QStringLiteral("38\u00a0500\u00a0kr (kopian)"));
    EXPECT_EQ(theirs->accessibleName(), QStringLiteral("2026-12-05 · Lönekonto: 38\u00a0500\u00a0kr (kopian)"));
    EXPECT_TRUE(mine->isChecked());
    EXPECT_TRUE(mine->hasFocus());

    click("cancelButton");
    EXPECT_EQ(dialog("copyConflictPanel"), nullptr);
    EXPECT_TRUE(fs::exists(copyPath()));
    EXPECT_EQ(amount("lon"), 38397);
    // Another look in this opening (the folder watcher's) does not ask again.
    emit root().conflictCopyAppeared(QString::fromLatin1(kCopy));
    EXPECT_EQ(dialog("copyConflictPanel"), nullptr);

    // The next opening asks again; the copy's value chosen is written.
    click("nav:settings");
    click("logoutButton");
    signIn("Anna");
    ASSERT_NE(choice("copy"), nullptr);
    choice("copy")->click();
    click("mergeButton");
    EXPECT_EQ(dialog("copyConflictPanel"), nullptr);
    EXPECT_EQ(amount("lon"), 38500);
    EXPECT_FALSE(fs::exists(copyPath()));
    EXPECT_EQ(barText(),
              QStringLiteral("Sammanfogade ändringar från en annan dator (%1)").arg(kCopy));
}

TEST_F(ConflictCopyTest, UnreadableCopiesAndSettingsCopiesAreToldOnceAndLeftInPlace) {
    createProfile("Anna");
    const fs::path damaged = profile(here) / "balances (conflicted copy 2026-12-15 142233).json";
    const fs::path foreign = profile(here) / "transactions (Anna's conflicted copy 2026-12-15).json";
    const fs::path settingsCopy = profile(here) / "config.sync-conflict-20261215-142233-ABCDEFG.json";
    spit(damaged, "{\"version\": 1, \"accounts\": [");
    spit(foreign, "{\"note\": \"not ours\"}");
    spit(settingsCopy, slurp(profile(here) / "config.json"));
    open();
    signIn("Anna");

    ASSERT_EQ(dialogs.notices.size(), 1);
    const QStringList lines = dialogs.notices.front().split('\n');
    EXPECT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "Konfliktkopian balances (conflicted copy 2026-12-15 142233).json kunde inte läsas: den "
        "är skadad eller inte färdigsynkad")))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Konfliktkopian transactions (Anna's conflicted copy 2026-12-15).json "
                       "kunde inte läsas: den innehåller inga uppgifter från Saldovyn")))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "config.sync-conflict-20261215-142233-ABCDEFG.json är en konfliktkopia av profilens "
        "inställningar (config.json). Den sammanfogas inte och ligger kvar i profilmappen.")))
        << lines.join("\n").toStdString();
    for (const fs::path& p : {damaged, foreign, settingsCopy}) EXPECT_TRUE(fs::exists(p)) << p;

    emit root().conflictCopyAppeared(QString::fromLatin1(kCopy));
    EXPECT_EQ(dialogs.notices.size(), 1);  // told once per opening
}

// The backend as the window reaches it, with a hook that runs before a
// command: another writer at the worst moment.
class InterposedClient : public InProcessClient {
public:
    using InProcessClient::InProcessClient;
    std::function<void(const std::string&)> before;
    Result<nlohmann::json> callCommand(const std::string& name,
                                       const nlohmann::json& args) override {
        if (before) before(name);
        return InProcessClient::callCommand(name, args);
    }
};

TEST_F(ConflictCopyTest, AMergeRefusedBecauseTheFileChangedIsTriedAgainAtTheNextChange) {
    apart(cell("lon", 38397), cell("spar", 1200));
    auto interposed = std::make_unique<InterposedClient>(here);
    InterposedClient& hooked = *interposed;
    client = std::move(interposed);
    // The first merge finds the file written by another program meanwhile.
    hooked.before = [&](const std::string& name) {
        if (name != "merge_conflict_copy") return;
        hooked.before = nullptr;
        edit(here, cell("lon", 38400));
    };
    open();
    signIn("Anna");

    waitUntil([&] { return !fs::exists(copyPath()); }, "the copy is merged after all");
    EXPECT_EQ(amount("lon"), 38400);
    EXPECT_EQ(amount("spar"), 1200);
    EXPECT_TRUE(dialogs.notices.isEmpty()) << dialogs.notices.join("\n").toStdString();
}

TEST_F(ConflictCopyTest, AThingDeletedHereAndChangedThereIsKeptAndTheNoticeSaysSo) {
    apart([](FinanceData& d) { d.snapshots.clear(); }, cell("spar", 1200));
    open();
    signIn("Anna");

    EXPECT_EQ(amount("spar"), 1200);
    EXPECT_FALSE(fs::exists(copyPath()));
    ASSERT_EQ(dialogs.notices.size(), 1);
    EXPECT_EQ(dialogs.notices.front(),
              QStringLiteral("Månadskollen 2026-12-05 togs bort på en dator men ändrades på den "
                             "andra; den finns kvar"));
}

// "Sammanfoga" merges into the version the panel showed. The file changed
// meanwhile, with a new conflict: the panel is built again, the choice made
// stays, the new conflict shows this computer's value, and nothing is
// written until the user merges what is shown.
TEST_F(ConflictCopyTest, SammanfogaActsOnlyOnTheVersionsThePanelShowed) {
    apart(cell("lon", 38397), [](FinanceData& d) {
        cell("lon", 38500)(d);
        cell("spar", 1200)(d);
    });
    open();
    signIn("Anna");
    ASSERT_NE(choice("copy"), nullptr);
    choice("copy")->click();
    edit(here, cell("spar", 1111));

    click("mergeButton");
    OverlayDialog* panel = dialog("copyConflictPanel");
    ASSERT_NE(panel, nullptr) << "the panel is built again";
    ASSERT_NE(find<QLabel>("conflictsChanged"), nullptr);
    EXPECT_EQ(find<QLabel>("conflictsChanged")->text(),
              QStringLiteral("Uppgifterna ändrades medan du valde. Kontrollera valen och "
                             "sammanfoga igen."));
    EXPECT_EQ(amount("lon"), 38397);
    EXPECT_EQ(amount("spar"), 1111);
    EXPECT_TRUE(fs::exists(copyPath()));
    auto* lon = panel->findChild<QGroupBox*>("conflict:snapshot/dec/balance/lon");
    auto* spar = panel->findChild<QGroupBox*>("conflict:snapshot/dec/balance/spar");
    ASSERT_NE(lon, nullptr);
    ASSERT_NE(spar, nullptr);
    EXPECT_TRUE(lon->findChild<QRadioButton*>("copy")->isChecked());
    EXPECT_TRUE(spar->findChild<QRadioButton*>("local")->isChecked());
    EXPECT_EQ(spar->findChild<QRadioButton*>("local")->text(),
              QStringLiteral("1\u00a0111\u00a0kr (den här datorn)"));

    click("mergeButton");
    EXPECT_EQ(dialog("copyConflictPanel"), nullptr);
    EXPECT_EQ(amount("lon"), 38500);
    EXPECT_EQ(amount("spar"), 1111);
    EXPECT_FALSE(fs::exists(copyPath()));
    EXPECT_TRUE(dialogs.notices.isEmpty()) << dialogs.notices.join("\n").toStdString();
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
