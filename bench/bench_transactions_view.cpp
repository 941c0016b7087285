// The transactions view offscreen on a large history: 50,000 transactions over
// ten years (a few hundred a month), through the real backend.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <random>

#include "base/json_read.h"
#include "client/BackendClient.h"
#include "client/Session.h"
#include "client/TransactionStore.h"
#include "transactions/TransactionsView.h"
#include "transactions/category_suggestions.h"
#include "widget_bench_main.h"
#include "doubles/scripted_dialogs.h"

using namespace saldovyn;

namespace {

// Together with kMonths this gives about 416 transactions a month.
constexpr int kTransactions = 50'000;
// Months count from January 2015, so the last one, 119, is December 2024. kToday has to move along
// if this changes, or the view opens on a month without transactions or short of the end.
constexpr int kMonths = 120;
// The month the view opens on: the last of the ten years.
const std::chrono::year_month_day kToday{std::chrono::year(2024), std::chrono::month(12),
                                         std::chrono::day(20)};

// The amount is signed and typical for the shop; history() scales it for each transaction.
struct Shop {
    const char* text;
    const char* category;
    double amount;
};
const std::vector<Shop> kShops = {
    {"ICA MAXI", "cat-mat", -640},
    {"COOP KONSUM", "cat-mat", -310},
    {"WILLYS", "cat-mat", -520},
    {"HEMKÖP", "cat-mat", -260},
    {"SL ACCESS", "cat-transport", -39},
    {"CIRCLE K", "cat-transport", -610},
    {"SPOTIFY", "cat-noje", -129},
    {"SF BIO", "cat-noje", -290},
    {"HM SVERIGE", "cat-klader", -450},
    {"APOTEK HJÄRTAT", "cat-halsa", -180},
    {"HYRA BOSTADSBOLAGET", "cat-boende", -8900},
    {"VATTENFALL", "cat-boende", -700},
    {"LÖN ARBETSGIVAREN", "cat-lon", 31000},
    {"FÖRSÄKRINGSKASSAN", "cat-bidrag", 1250},
    {"CLAS OHLSON", "cat-ovrigt-expense", -230},
};
const std::vector<const char*> kTowns = {"", "STOCKHOLM", "GÖTEBORG", "MALMÖ", "UPPSALA", "LUND"};

// A household's history: mostly categorised, about one in eight without a
// category (those get suggestions) and a few transfers.
TransactionDocument history() {
    std::mt19937 random(11);
    TransactionDocument doc;
    doc.categories = DEFAULT_CATEGORIES;
    doc.transactions.reserve(kTransactions);
    for (int i = 0; i < kTransactions; ++i) {
        const Shop& shop = kShops[random() % kShops.size()];
        // Spreads the rows evenly, oldest month first: i = 25,000 gives month 60, January 2020.
        // The largest product is just under six million and fits an int.
        const int month = i * kMonths / kTransactions;
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2015 + month / 12, 1 + month % 12,
                      1 + int(random() % 28));
        Transaction t;
        t.id = "t" + std::to_string(i);
        t.date = date;
        // The factor runs from 0.60 to 1.39, so -640 becomes something between -384 and -889.60
        // and the sign is kept.
        t.amount = shop.amount * (0.6 + double(random() % 80) / 100);
        t.description = std::string(shop.text) + " " + std::to_string(1000 + random() % 9000) +
                        " " + kTowns[random() % kTowns.size()];
        // These ids must match the accounts the Fixture constructor creates. About a third of the
        // rows go to "spar".
        t.accountId = random() % 3 == 0 ? "spar" : "lon";
        if (random() % 8 != 0) t.categoryId = shop.category;
        t.isTransfer = random() % 50 == 0;
        doc.transactions.push_back(std::move(t));
    }
    // The rows were built by rising month with random days, so they need sorting before they are
    // stored or serialised.
    sortNewestFirst(doc.transactions);
    return doc;
}

// The backend, a profile holding the history, and a window to show the view in.
struct Fixture {
    // Members are destroyed in reverse order, so the client and the session go before the settings
    // the session was built on.
    std::filesystem::path home;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Session> session;
    std::unique_ptr<InProcessClient> client;
    ScriptedDialogs dialogs;

    Fixture() {
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer, not
        // a literal.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "bench-transactions-XXXXXX").string();
        home = ::mkdtemp(tmpl.data());
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
        // The environment already points at the temporary directory here, so whatever looks up
        // HOME from now on finds that directory. The settings file is placed there too.
        settings = std::make_unique<QSettings>(QString::fromStdString((home / "s.ini").string()),
                                               QSettings::IniFormat);
        session = std::make_unique<Session>(*settings);
        client = std::make_unique<InProcessClient>(AppConfig{});
        const StoreContext ctx{*client, *session};
        // Both accounts are in place before the transactions that refer to them are saved. A
        // failure aborts, since the benchmarks would otherwise measure an incomplete profile.
        for (const char* id : {"lon", "spar"}) {
            Account a;
            a.id = id;
            a.name = id;
            if (!createCashAccount(ctx, a).ok()) std::abort();
        }
        if (!saveTransactionDocument(ctx, history()).ok()) std::abort();
    }
    ~Fixture() {
        // With an error_code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }

    ViewContext context() { return ViewContext{*client, *session, dialogs}; }
};

Fixture& fixture() {
    // Built on the first call and then shared, so the accounts and the history are saved once per
    // run. That first call comes from a running benchmark, when the QApplication already exists.
    static Fixture f;
    return f;
}

void settle() {
    // Handling an event can post new ones, so the queue is worked through several times.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A window of the application's size holding a freshly opened view in a
// scrolling content area, as the main layout shows it.
struct OpenView {
    // The window owns the layout, the scroll area and through it the view; `view` is only a
    // pointer into that tree and is never deleted here.
    QWidget window;
    TransactionsView* view;
    OpenView() {
        window.resize(1400, 800);
        auto* layout = new QVBoxLayout(&window);
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        layout->addWidget(area);
        view = new TransactionsView(fixture().context(), nullptr, kToday);
        area->setWidget(view);
        // The constructor returns only once the view reports that loading is over and the
        // remaining events are handled, so timing an OpenView includes its loading.
        window.show();
        while (view->isLoading()) QCoreApplication::processEvents();
        settle();
    }
    void click(const char* name) {
        // Several buttons may share a name, so the first visible one is clicked. The function
        // returns at once afterwards, leaving alone the other pointers, which the click may have
        // made stale. If none is visible it aborts rather than let a benchmark time nothing.
        for (auto* b : window.findChildren<QAbstractButton*>(QString::fromLatin1(name))) {
            if (b->isVisible()) {
                b->click();
                settle();
                return;
            }
        }
        std::abort();
    }
};

void BM_OpenView(benchmark::State& state) {
    // Creates the shared profile before the loop, so that storing the history does not count in
    // the first opening.
    fixture();
    for (auto _ : state) {
        auto open = std::make_unique<OpenView>();
        benchmark::DoNotOptimize(open->view->monthList().size());
        // Tearing down the window is kept out of the time; the next iteration starts with no view
        // left open.
        state.PauseTiming();
        open.reset();
        settle();
        state.ResumeTiming();
    }
}

// The parts of opening: reading the document, and the suggestions over it.
void BM_LoadDocument(benchmark::State& state) {
    Fixture& f = fixture();
    const StoreContext ctx{*f.client, *f.session};
    for (auto _ : state) benchmark::DoNotOptimize(loadTransactionData(ctx));
}

// Reading the stored text alone, and what each JSON library needs just to
// check it (see bench_networth's BM_JsonAcceptOnly).
const std::string& storedText() {
    // Made directly from history(), without the fixture or its backend, and kept for the three
    // benchmarks that read it.
    static const std::string text = [] {
        const TransactionDocument doc = history();
        return serialiseTransactionDocument(doc.transactions, doc.categories).value();
    }();
    return text;
}

void BM_ParseDocument(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parseTransactionDocument(storedText()));
    state.counters["bytes"] = double(storedText().size());
}

void BM_JsonAcceptOnly(benchmark::State& state) {
    // accept() checks the syntax without building a document, which makes it a lower bound for
    // parsing with this library.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::accept(storedText()));
}

void BM_JsonReadThroughOnly(benchmark::State& state) {
    for (auto _ : state) {
        // Skipping the root value goes through the text while keeping nothing of it.
        benchmark::DoNotOptimize(
            read_json(storedText(), [](JsonValue& root) { root.skip(); }).ok());
    }
}

void BM_Suggestions(benchmark::State& state) {
    Fixture& f = fixture();
    // The document is loaded once, ahead of the loop; BM_LoadDocument times that part.
    const TransactionData data = loadTransactionData(StoreContext{*f.client, *f.session});
    for (auto _ : state) benchmark::DoNotOptimize(suggestCategories(data.transactions));
}

void BM_SwitchMonth(benchmark::State& state) {
    OpenView open;
    // Alternating the direction swings between December and November 2024 instead of wandering
    // through the ten years, so each click shows a month of similar size.
    bool back = true;
    for (auto _ : state) {
        open.click(back ? "previousMonth" : "nextMonth");
        back = !back;
    }
    state.counters["rows"] = double(open.view->monthList().size());
}

void BM_OpenPicker(benchmark::State& state) {
    OpenView open;
    int row = 0;
    const int rows = int(open.view->monthList().size());
    for (auto _ : state) {
        open.view->openPicker(row);
        settle();
        // Closing the picker is not timed, but has to happen before the next row's picker is
        // opened.
        state.PauseTiming();
        open.click("pickerClose");
        // Steps of seven, wrapping at the end of the month, open the picker at different places in
        // the list: with 416 rows, row 413 is followed by row 4.
        row = (row + 7) % rows;
        state.ResumeTiming();
    }
}

void BM_SummaryTab(benchmark::State& state) {
    OpenView open;
    bool back = true;
    for (auto _ : state) {
        // Returning to the transactions tab and changing month are preparation; the time covers
        // the click on the summary tab and the settling after it.
        state.PauseTiming();
        open.click("tabTransactions");
        // Another month, so the summary has to be worked out afresh.
        open.click(back ? "previousMonth" : "nextMonth");
        back = !back;
        state.ResumeTiming();
        open.click("tabSummary");
    }
}

// "Förhandsgranska" in the import dialog on a pasted export of 100,000 lines:
// parse, duplicate search against the stored history, and the preview.
void BM_ImportPreview(benchmark::State& state) {
    OpenView open;
    // The dialog is opened, filled in and settled before the loop, so the time holds only the
    // preview.
    open.click("importOpenButton");
    QString text = QStringLiteral("Bokföringsdatum;Text;Belopp\n");
    for (int i = 0; i < 100'000; ++i) {
        // The running number makes each line's text unique. For i = 13 the line reads
        // 2024-02-14;KORTKÖP BUTIK 13;-23,50.
        text += QStringLiteral("2024-%1-%2;KORTKÖP BUTIK %3;-%4,50\n")
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(10 + i % 900);
    }
    open.window.findChild<QComboBox*>(QStringLiteral("importAccount"))->setCurrentIndex(1);
    auto* paste = open.window.findChild<QPlainTextEdit*>(QStringLiteral("importPaste"));
    paste->setPlainText(text);
    settle();
    // The same text is previewed again in each iteration, so the button has to stay visible after
    // a preview; click() aborts otherwise.
    for (auto _ : state) open.click("previewButton");
}

}  // namespace

// Benchmarks run in the order they are registered here, whatever the order of the functions above.
BENCHMARK(BM_ImportPreview)->Unit(benchmark::kMillisecond);
// A fixed five openings, since each one loads and shows the whole history.
BENCHMARK(BM_OpenView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonAcceptOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonReadThroughOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Suggestions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryTab)->Unit(benchmark::kMillisecond);

// The QApplication is created in there before the benchmarks run, as the widgets they build
// require.
int main(int argc, char** argv) { return saldovyn::bench::runWidgetBenchmarks(argc, argv); }
