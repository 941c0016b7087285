// The overview on a long history (30 years × 60 accounts): opening it until the
// table is laid out, switching to the charts and to the forecast (also with
// three savings goals, which should stay under 100 ms), and one cell
// edit through the view (save, read again, table and cards updated), on an
// open and on a password-protected profile. A protected edit should cost one key
// derivation (BM_KeyDerivation) on top of the open one: within 1.3 × their sum.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <memory>

#include "client/BackendClient.h"
#include "client/FinanceStore.h"
#include "client/Session.h"
#include "crypto/password_hash.h"
#include "doubles/sample_finance_data.h"
#include "doubles/scripted_dialogs.h"
#include "networth/DiagramView.h"
#include "networth/ForecastView.h"
#include "networth/MonthlyTableModel.h"
#include "networth/MonthlyTableView.h"
#include "networth/OverviewView.h"
#include "shell/NewUserDialog.h"
#include "widget_bench_main.h"
#include "widgets/FrozenTableView.h"

using namespace saldovyn;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Three goals the forecast has to place: two on net worth (one with a date it
// misses), one on the first asset account.
void addGoals(FinanceData& data) {
    const double latest = computeTotals(data.snapshots.front(), data.accounts).netWorth;
    const Account& account = data.accounts.front();
    const double amount = data.snapshots.front().amountFor(account.id).value_or(0);
    data.goals = {
        Goal{"g1", "Dubbla förmögenheten", std::nullopt, 2 * latest + 1e6, std::nullopt, {}},
        Goal{"g2", "Snart", std::nullopt, latest + 1e6, "2026-06-30", {}},
        Goal{"g3", "Buffert", account.id, amount + 50000, "2027-12-31", {}},
    };
}

// A profile holding the large history, signed in; protected when `password` is
// not empty.
struct Profile {
    QTemporaryDir home;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Session> session;
    std::unique_ptr<InProcessClient> client;
    ScriptedDialogs dialogs;
    bool ok = false;

    explicit Profile(const std::string& password, bool goals = false) {
        ::setenv("HOME", qPrintable(home.path()), 1);
        ::setenv("XDG_STATE_HOME", qPrintable(home.filePath(QStringLiteral(".local/state"))), 1);
        settings = std::make_unique<QSettings>(home.filePath(QStringLiteral("settings.ini")),
                                               QSettings::IniFormat);
        session = std::make_unique<Session>(*settings);
        client = std::make_unique<InProcessClient>(AppConfig{});
        if (!createProfile(*client, QStringLiteral("Bänk")).ok()) return;
        session->setCurrentUser("Bänk");
        if (!password.empty()) {
            if (!client->callVoid("set_user_password",
                                  {{"userName", "Bänk"}, {"password", password}}))
                return;
            session->setSessionPassword(password);
        }
        FinanceData data = sampleFinanceData(60, 360);
        if (goals) addGoals(data);
        ok = saveFinanceData(StoreContext{*client, *session}, data).ok();
    }
    ViewContext context() { return ViewContext{*client, *session, dialogs}; }
};

std::unique_ptr<OverviewView> openOverview(Profile& profile) {
    auto view = std::make_unique<OverviewView>(profile.context());
    view->resize(1100, 800);
    view->show();
    settle();
    return view;
}

void BM_OpenOverview(benchmark::State& state) {
    Profile profile("");
    if (!profile.ok) return state.SkipWithError("cannot prepare the profile");
    for (auto _ : state) {
        auto view = openOverview(profile);
        if (view->isLoading() || view->table()->model()->rowCount() != 360) {
            return state.SkipWithError("the overview did not load");
        }
        state.PauseTiming();
        view.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOverview)->Unit(benchmark::kMillisecond);

// Times switching from the table to the tab named `tabName` (which reads the
// document afresh and draws), checking with `drawn` that it did.
void switchToTab(benchmark::State& state, const char* tabName,
                 const std::function<bool(const OverviewView&)>& drawn, bool goals = false) {
    Profile profile("", goals);
    if (!profile.ok) return state.SkipWithError("cannot prepare the profile");
    auto view = openOverview(profile);
    auto* tab = view->findChild<QPushButton*>(QString::fromLatin1(tabName));
    auto* tableTab = view->findChild<QPushButton*>(QStringLiteral("tableTab"));
    for (auto _ : state) {
        tab->click();
        settle();
        if (!drawn(*view)) return state.SkipWithError("the tab was not drawn");
        state.PauseTiming();
        tableTab->click();
        settle();
        state.ResumeTiming();
    }
}

void BM_SwitchToDiagram(benchmark::State& state) {
    switchToTab(state, "diagramTab", [](const OverviewView& view) {
        return view.diagram() && view.diagram()->charts().size() == 3;
    });
}
BENCHMARK(BM_SwitchToDiagram)->Unit(benchmark::kMillisecond);

// The "Prognos" tab: the forecast, its cards and the chart of five years ahead.
void BM_SwitchToForecast(benchmark::State& state) {
    switchToTab(state, "forecastTab", [](const OverviewView& view) {
        return view.forecast() && view.forecast()->chart();
    });
}
BENCHMARK(BM_SwitchToForecast)->Unit(benchmark::kMillisecond);

// The same with three goals: their lines and the net-worth targets on the chart.
void BM_SwitchToForecastWithGoals(benchmark::State& state) {
    switchToTab(
        state, "forecastTab",
        [](const OverviewView& view) {
            return view.forecast() && view.forecast()->chart() &&
                   view.forecast()->findChild<QLabel*>(QStringLiteral("goalLine:g3"));
        },
        true);
}
BENCHMARK(BM_SwitchToForecastWithGoals)->Unit(benchmark::kMillisecond);

// Arg 0: open profile; 1: protected (every read and write derives a key).
void BM_CellEdit(benchmark::State& state) {
    Profile profile(state.range(0) ? "hemligt lösenord" : "");
    if (!profile.ok) return state.SkipWithError("cannot prepare the profile");
    auto view = openOverview(profile);
    MonthlyTableView* table = view->table();
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string id = table->model()->snapshotId(180);
        table->openEditor(id, table->model()->field(5), QString::number(1000 + (++value % 50)));
        state.ResumeTiming();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(table->editor(), &enter);
        if (table->editor()) return state.SkipWithError("the edit was not saved");
        settle();
    }
}
BENCHMARK(BM_CellEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One Argon2id derivation of a data file's key, as every encryption and
// decryption of a protected profile's file makes.
void BM_KeyDerivation(benchmark::State& state) {
    const std::string salt(16, 's');
    for (auto _ : state) {
        if (!derive_key("hemligt lösenord", salt).ok())
            return state.SkipWithError("the key derivation failed");
    }
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return saldovyn::bench::runWidgetBenchmarks(argc, argv); }
