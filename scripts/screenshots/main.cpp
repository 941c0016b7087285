// Renders the main screens of the interface to PNG files, offscreen, against the
// real backend in a temporary home folder, so a person can look at them.
//   saldovyn_screenshots <output folder> [light|dark]
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>

#include "client/BackendClient.h"
#include "config/app_config.h"
#include "client/FinanceStore.h"
#include "client/Session.h"
#include "client/TransactionStore.h"
#include "doubles/built_chart_plugin.h"
#include "doubles/sample_finance_data.h"
#include "doubles/scripted_dialogs.h"
#include "finance/finance_data.h"
#include "finance/overview_figures.h"
#include "networth/MonthlyTableModel.h"
#include "networth/MonthlyTableView.h"
#include "networth/RecordUpdatePanel.h"
#include "shell/AppWindow.h"
#include "shell/NewUserDialog.h"
#include "shell/ShellRoot.h"
#include "support/built_modules.h"
#include "transactions/MonthTable.h"
#include "transactions/TransactionsView.h"
#include "widgets/Appearance.h"
#include "widgets/Charts.h"
#include "widgets/FrozenTableView.h"

using namespace saldovyn;

namespace {

// The window that find, click and shoot work on. It is not owned: each part points it at an
// AppWindow on its own stack before using the helpers, and it must not be used after that window
// is gone until it is set again.
QWidget* gWindow = nullptr;
// The output folder, set in main before the first shot.
QString gOut;

// Lets the interface come to rest. Handling one event can post others, hence several rounds.
// Deferred deletes are sent by name because processEvents outside a running event loop leaves them
// waiting, and closed dialogs would then still be among the window's children.
void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

template <class T = QWidget>
T* find(const QString& name) {
    // Several widgets may share a name, for example in views that are hidden at the moment, so the
    // first visible one is taken. A miss ends the program instead of returning null, which is why
    // callers use the result unchecked.
    for (T* w : gWindow->findChildren<T*>(name)) {
        if (w->isVisible()) return w;
    }
    std::fprintf(stderr, "screenshots: no visible widget %s\n", qPrintable(name));
    std::exit(1);
}

void click(const QString& name) {
    // A disabled button ignores click() without any error here, so a step that depends on it has
    // to fill in the fields that enable it first.
    find<QAbstractButton>(name)->click();
    settle();
}

// Delivers the key straight to the widget, whether or not it has the focus. Only the press is
// sent, no release.
void press(QWidget* widget, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    settle();
}

// The first visible button whose objectName starts with `prefix` (rows are
// named after account ids, which the demo profile makes up).
void clickFirst(const QString& prefix) {
    for (auto* w : gWindow->findChildren<QAbstractButton*>()) {
        if (w->isVisible() && w->objectName().startsWith(prefix)) {
            w->click();
            settle();
            // The search stops at the first hit: the click may rebuild the rows, and the other
            // pointers in the list could then be dead.
            return;
        }
    }
    std::fprintf(stderr, "screenshots: no visible button %s...\n", qPrintable(prefix));
    std::exit(1);
}

void paste(const QString& text) {
    find<QPlainTextEdit>(QStringLiteral("importText"))->setPlainText(text);
    settle();
}

void type(const QString& name, const QString& text) {
    find<QLineEdit>(name)->setText(text);
    settle();
}

// Without a widget the whole window is drawn. The image format follows from the suffix of the file
// name, and a file that cannot be written ends the run.
void shoot(const QString& file, QWidget* widget = nullptr) {
    settle();
    const QString path = QDir(gOut).filePath(file);
    if (!(widget ? widget : gWindow)->grab().save(path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

// The whole view, not only what the content area shows of it: the window is
// made as tall as the view for the shot.
void shootView(const QString& file) {
    auto* area = gWindow->findChild<QScrollArea*>(QStringLiteral("contentArea"));
    const QSize before = gWindow->size();
    // The page's height depends on how its text wraps, so it is asked for at the width the
    // viewport really has, not at the window's width.
    const int width = area->viewport()->width();
    QWidget* page = area->widget();
    const int height =
        page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    // Grows the window but never shrinks it: with a window 800 high, a page of 1500 gives 1508 and
    // a page of 600 leaves 800.
    gWindow->resize(before.width(), qMax(before.height(), height + 8));
    settle();
    shoot(file);
    // Back to the former size, so that the next shots are not taken in a stretched window.
    gWindow->resize(before);
    settle();
}

// Ends the run with status 1 when a backend call failed. Results that carry a value are passed
// through it too, before they are dereferenced.
void must(const Status& status) {
    if (!status) {
        std::fprintf(stderr, "screenshots: %s\n", status.error().c_str());
        std::exit(1);
    }
}

// A bank export of `rows` purchases, two bad lines and one row that the demo
// document already holds.
QString statement(int rows, const std::string& month, const Transaction& known) {
    QString text = QStringLiteral("Bokföringsdatum;Valutadatum;Text;Belopp\n");
    for (int i = 0; i < rows; ++i) {
        // For month 2025-09, i = 0 gives "2025-09-01;2025-09-01;KORTKÖP BUTIK 0;-20,50" and i = 1
        // the next day with -27,50. Days wrap after 28, which every month has. The first arg fills
        // both places marked %1, and the following ones take the lowest number still left.
        text += QStringLiteral("%1-%2;%1-%2;KORTKÖP BUTIK %3;-%4,50\n")
                    .arg(QString::fromStdString(month))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(20 + 7 * i);
    }
    // The bad date lacks the leading zero in its month; the next line has a good date and an
    // amount that is no number.
    text += QStringLiteral("2024-3-15;x;FEL DATUM;-5\n");
    text += QStringLiteral("%1;x;FEL BELOPP;abc\n").arg(QString::fromStdString(month + "-02"));
    // The replace works on this one line, not on the text built so far. It turns -412.50 into
    // -412,50 as the other rows have it, and would also change a full stop in the description.
    text += QStringLiteral("%1;x;%2;%3\n")
                .arg(QString::fromStdString(known.date), QString::fromStdString(known.description))
                .arg(known.amount, 0, 'f', 2)
                .replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// The transactions view of the demo profile, with a few rows added this month
// so that suggestions, a transfer and an uncategorised row show.
void shootTransactions(BackendClient& client, Session& session, ScriptedDialogs& dialogs) {
    must(client.callVoid("set_show_transactions", {{"enabled", true}}));
    must(client.callVoid("load_demo_user"));
    // The store context holds only the client and the session, no user name, so the session's user
    // is set before anything is loaded or saved through it.
    session.setCurrentUser("demo");
    const StoreContext store{client, session};
    const TransactionData data = loadTransactionData(store);
    const std::string month =
        QDate::currentDate().toString(QStringLiteral("yyyy-MM")).toStdString();
    const std::string cash = data.accounts.front().id;
    // Builds a transaction dated in the current month, with the day padded to two digits: day 3
    // becomes "-03". It is booked on the first account of the document, so the document must have
    // one.
    auto added = [&](const char* id, int day, double amount, const char* text, bool transfer) {
        Transaction t;
        t.id = id;
        t.date = month + QStringLiteral("-%1").arg(day, 2, 10, QLatin1Char('0')).toStdString();
        t.amount = amount;
        t.description = text;
        t.accountId = cash;
        t.isTransfer = transfer;
        return t;
    };
    // Fixed ids, so that a row can be found again below wherever the month's list places it. They
    // are saved before the window is made, which then opens on data that has them.
    must(saveTransactions(store, {added("shot-1", 3, -412.5, "ICA MAXI 4471", false),
                                  added("shot-2", 4, -2500, "ÖVERFÖRING SPARKONTO", true),
                                  added("shot-3", 5, -349, "BOKHANDELN KVARNEN", false),
                                  added("shot-4", 6, -189, "ICA KVANTUM 0093", false)}));

    AppWindow window(client, session, dialogs);
    gWindow = &window;
    window.show();
    settle();
    click("profile:demo");
    click("nav:transaktioner");
    shoot("50-transactions-month.png");
    shootView("51-transactions-month-full.png");

    auto* view = window.findChild<TransactionsView*>();
    // The picker is opened by position in the month's list, while the row is known by its id, so
    // the list is searched for it.
    int suggested = -1;
    for (size_t i = 0; i < view->monthList().size(); ++i) {
        if (view->monthList()[i].id == "shot-1") suggested = int(i);
    }
    view->openPicker(suggested);
    shoot("52-picker-suggestion.png");
    click("pickerClose");

    // Every proposal of the month at once, and the bar that takes it back.
    click("acceptProposalsButton");
    shoot("52b-proposals-accepted-undo-bar.png");
    // Takes the accepted proposals back, so the shots that follow start from the uncategorised
    // rows again.
    click("undoButton");

    click("categoriesButton");
    shoot("53-category-manager.png");
    click("categoriesButton");

    click("addTransactionButton");
    type("addDescription", "ICA NÄRA");
    type("addAmount", "123,50");
    shoot("54-add-transaction.png");
    click("cancelButton");

    click("importOpenButton");
    click("newAccountButton");
    type("newAccountName", "SEB Lön");
    shoot("55-import-new-account.png");
    click("cancelNewAccountButton");
    auto* choice = find<QComboBox>("importAccount");
    choice->setCurrentIndex(1);
    const Transaction known = data.transactions.front();
    // 27 purchases on days 01 to 27, two bad lines and the known row: 30 rows under the header.
    find<QPlainTextEdit>("importPaste")->setPlainText(statement(27, month, known));
    click("previewButton");
    shoot("56-import-preview.png");

    // Files chosen with "Öppna fil…", written into the temporary home first.
    auto openFile = [&dialogs](const char* name, const char* bytes) {
        // The file is really written, to the home folder that main has pointed at a temporary one.
        // Its path is queued before the click because the click is what asks the dialogs for it.
        // The bytes are UTF-8 escapes; a literal is split where the letter after an escape is
        // itself a hex digit, such as the "b" after \x85, which the escape would otherwise
        // swallow.
        const QString path = QDir::home().filePath(QString::fromUtf8(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        dialogs.openPaths << path;
        click("openFileButton");
    };
    // A savings bank's file without a header row: the columns are guessed.
    openFile("sparbanken.csv",
             "ICA NARA SODERMALM;2025-09-30;2025-09-30;-245,90;12 345,67\r\n"
             "Reserverat belopp;-;-;-150,00;-\r\n"
             "L\xC3\xB6n;2025-09-25;2025-09-25;25 000,00;12 591,57\r\n"
             "Hyra september;2025-09-24;2025-09-24;-8 000,00;-12 408,43\r\n"
             "Anna \xC3\x85"
             "berg;2025-09-20;2025-09-20;-150,00;-4 408,43\r\n");
    // The last column is a running balance with the newest row on top: 12 591,57 less 245,90 gives
    // 12 345,67. The reserved row has no dates and no balance.
    shoot("56b-import-guessed-columns.png");
    // An app's export with a fee beside the amount and a row still pending.
    openFile("app-export.csv",
             "Type,Started Date,Completed Date,Description,Amount,Fee,Currency,State,Balance\n"
             "Topup,2025-09-01 07:00:00,2025-09-01 07:00:05,Fr\xC3\xA5n Anna,1000.00,0.00,SEK,"
             "COMPLETED,1000.00\n"
             "Card Payment,2025-09-01 08:00:00,2025-09-02 09:14:22,Pressbyr\xC3\xA5n,-45.00,1.50,"
             "SEK,COMPLETED,953.50\n"
             "Card Payment,2025-09-03 12:00:00,,Espresso House,-52.00,0.00,SEK,PENDING,\n");
    // The fee is not part of the amount but does count in the balance: 1000.00 less 45.00 less
    // 1.50 is 953.50.
    shoot("56c-import-fee-column.png");
    click("cancelButton");

    click("tabSummary");
    shoot("57-summary.png");
    shootView("58-summary-full.png");
    // Two years back, one month at a time; click settles after every step, so the button is looked
    // up afresh.
    for (int i = 0; i < 24; ++i) click("previousMonth");
    shoot("59-summary-no-data.png");
    click("tabTransactions");
    shoot("60-transactions-empty-month.png");
}

// "Uppdatera månadskollen": the balance import view with its button, the panel
// for a statement (account chosen as the statement import chooses it) and for
// an account overview (accounts matched), and the monthly table afterwards with
// the marked cells and the window's undo bar. The panels are given their
// balances here, as a file's would be read.
void shootRecordUpdate(BackendClient& client, Session& session, ScriptedDialogs& dialogs) {
    must(createProfile(client, "Karin"));
    {
        // The stamp that comes with the document goes back as expectedStamp in the write, which
        // ties the write to the version read. The read therefore comes first, with no other write
        // to this profile in between.
        auto read = client.callCommand("read_finance_data_stamped", {{"userName", "Karin"}});
        must(read);
        auto doc = financeDataFromText((*read)["data"].get<std::string>());
        must(doc);
        for (auto [id, name] : {std::pair{"lon", "Lönekonto"}, std::pair{"spar", "Sparkonto"},
                                std::pair{"buf", "Buffert"}}) {
            Account account;
            account.id = id;
            account.name = name;
            account.type = "asset";
            account.subtype = "cash";
            doc->accounts.push_back(account);
        }
        // Newest record first, one a month, each with a balance for all three accounts, so that
        // both panels below have recorded values to set theirs against.
        doc->snapshots = {Snapshot{"dec",
                                   "2026-12-05",
                                   {{"lon", 12000, {}}, {"spar", 48000, {}}, {"buf", 20000, {}}},
                                   {}},
                          Snapshot{"nov",
                                   "2026-11-05",
                                   {{"lon", 10450.5, {}}, {"spar", 47000, {}}, {"buf", 20000, {}}},
                                   {}},
                          Snapshot{"oct",
                                   "2026-10-05",
                                   {{"lon", 9800, {}}, {"spar", 46000, {}}, {"buf", 19000, {}}},
                                   {}}};
        must(client.callCommand("write_finance_data_stamped",
                                {{"userName", "Karin"},
                                 {"data", financeDataToText(*doc)},
                                 {"expectedStamp", (*read)["stamp"]}}));
    }
    AppWindow window(client, session, dialogs);
    gWindow = &window;
    window.show();
    settle();
    click("profile:Karin");
    window.root()->navigate(ViewKey::Import);
    settle();
    shootView("61-import-balances-from-file.png");

    ViewContext ctx{client, session, dialogs};
    const StoreContext store{client, session};
    // Looked up after the navigation, since find accepts only a visible widget and ends the run
    // otherwise.
    QWidget* view = find<QWidget>("view:import");
    RecordUpdateSource statement;
    statement.fileName = "nordea.csv";
    statement.statement.source = BalanceSource::Running;
    // These balances are whole hundredths, where the records hold decimals: 1045050 on 3 November
    // is the 10450.5 already recorded for 5 November. The 2 December balance, 13 345.00, differs
    // from the 12 000 recorded for 5 December. The days run oldest first, with firstDay and
    // lastDay as their bounds.
    statement.statement.days = {{"2026-11-03", 1045050},
                                {"2026-11-25", 1359090},
                                {"2026-12-02", 1334500},
                                {"2026-12-09", 1310000}};
    statement.statement.firstDay = "2026-11-03";
    statement.statement.lastDay = "2026-12-09";
    auto* panel = new RecordUpdatePanel(view, ctx, statement, loadFinanceData(store));
    panel->open(panel->initialFocus());
    settle();
    auto* account = find<QComboBox>("importAccount");
    // Chosen by its text, so the order of the accounts in the box does not matter.
    account->setCurrentIndex(account->findText(QStringLiteral("Lönekonto")));
    settle();
    shoot("62-record-update-statement.png");
    click("recordUpdateButton");

    RecordUpdateSource overview;
    overview.fileName = "kontoöversikt.csv";
    AccountOverview accounts;
    // One of each case: Sparkonto at 48 612.50 against 48 000 on record, Buffert equal to its
    // recorded 20 000, and Resekonto, a name the profile has no account for.
    accounts.accounts = {{"9021 12 34567", "Sparkonto", 4861250},
                         {"9021 55 55555", "Buffert", 2000000},
                         {"9021 99 99999", "Resekonto", 1234500}};
    overview.overview = accounts;
    overview.overviewDate = "2026-12-05";
    // The document is loaded again, because the first panel's update was submitted in the meantime
    // and its copy may be out of date.
    panel = new RecordUpdatePanel(view, ctx, overview, loadFinanceData(store));
    panel->open(panel->initialFocus());
    settle();
    shoot("63-record-update-overview.png");
    // Cancelled, so the marked cells and the bar in the next shot come from the statement's update
    // alone.
    click("cancelButton");

    // Opening a view shows the window's bar for the update.
    window.root()->navigate(ViewKey::Overview);
    settle();
    shoot("64-record-update-marked-cells-undo-bar.png");
    window.close();
}

// Saves the statement of the record chosen in the open dialog as `file`.
void saveStatement(ScriptedDialogs& dialogs, const QString& file) {
    const QString path = QDir(gOut).filePath(file);
    // Queued before the click, which asks the dialogs where to save.
    dialogs.savePaths << path;
    click("statementSave");
    // The scripted dialogs keep what was saved in their files map under its path, so the bytes are
    // copied to disk here. A missing or empty entry writes 0 bytes, which counts as a failure.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QByteArray::fromStdString(dialogs.files[path])) <= 0) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

}  // namespace

// The same record changed on two computers apart: the other computer's file
// lands beside this one's as a Syncthing conflict copy, and opening the profile
// asks which value to keep; once merged, the undo bar names the copy.
void shootConflictCopy(BackendClient& client, Session& session, ScriptedDialogs& dialogs) {
    namespace fs = std::filesystem;
    // The second computer is a second client in this process, with a data folder of its own under
    // the temporary home.
    AppConfig elsewhere;
    elsewhere.paths.data_directory = QDir::home().filePath(QStringLiteral("andra-datorn")).toStdString();
    InProcessClient other{elsewhere};
    auto profile = [](const AppConfig& config) {
        auto data = config.expanded_data_dir();
        must(data);
        return *data / "users" / "Julia";
    };
    // Reads, changes and writes through the client it is given, with the stamp of the read, so
    // each side's file is produced by the backend itself and not edited by hand.
    auto edit = [](BackendClient& at, const std::function<void(FinanceData&)>& change) {
        auto read = at.callCommand("read_finance_data_stamped", {{"userName", "Julia"}});
        must(read);
        auto doc = financeDataFromText((*read)["data"].get<std::string>());
        must(doc);
        change(*doc);
        must(at.callCommand("write_finance_data_stamped",
                                   {{"userName", "Julia"},
                                    {"data", financeDataToText(*doc)},
                                    {"expectedStamp", (*read)["stamp"]}}));
    };
    auto cell = [](const char* account, double amount) {
        // Captures by copy, since the returned function is used after cell has ended. It changes
        // the first record only and throws if there is none.
        return [=](FinanceData& d) {
            for (auto& e : d.snapshots.at(0).balances)
                if (e.accountId == account) e.amount = amount;
        };
    };

    must(createProfile(client, "Julia"));
    edit(client, [](FinanceData& d) {
        for (auto [id, name] : {std::pair{"lon", "Lönekonto"}, std::pair{"spar", "Sparkonto"}}) {
            Account account;
            account.id = id;
            account.name = name;
            account.type = "asset";
            account.subtype = "cash";
            d.accounts.push_back(account);
        }
        d.snapshots = {Snapshot{"dec", "2026-12-05", {{"lon", 38000, {}}, {"spar", 1000, {}}}, {}}};
    });
    // A default configuration, the same as main gives the client, so this is the folder the client
    // has just written to.
    const fs::path here = profile(AppConfig{});
    const fs::path there = profile(elsewhere);
    // fs::copy makes the target folder but not the folders above it.
    fs::create_directories(there.parent_path());
    // Copied after the accounts and the record exist and before either side changes them, so both
    // start from 38000. The two edits that follow, 38500 there and 38397 here, then have that
    // state in common and neither builds on the other.
    fs::copy(here, there, fs::copy_options::recursive);
    edit(other, cell("lon", 38500));
    edit(client, cell("lon", 38397));
    // Put in place before the window is made, so the copy is there when the profile is opened.
    fs::copy_file(there / "balances.json",
                  here / "balances.sync-conflict-20261215-142233-ABCDEFG.json");

    AppWindow window(client, session, dialogs);
    gWindow = &window;
    window.show();
    click("profile:Julia");
    shoot("47-conflict-copy-panel.png");
    // Each question may have a button of this name, so find, which returns only the first, would
    // not do. Choosing them all takes the other computer's values.
    for (auto* radio : window.findChildren<QAbstractButton*>(QStringLiteral("copy"))) {
        if (radio->isVisible()) radio->click();
    }
    click("mergeButton");
    shoot("48-conflict-copy-merged.png");
    window.close();
}

int main(int argc, char** argv) {
    // One argument means light. A second must be "light" or "dark"; "out blue" prints the usage
    // and ends with status 2.
    const bool dark = argc == 3 && std::string_view(argv[2]) == "dark";
    if (argc < 2 || argc > 3 || (argc == 3 && !dark && std::string_view(argv[2]) != "light")) {
        std::fprintf(stderr, "usage: saldovyn_screenshots <output folder> [light|dark]\n");
        return 2;
    }
    // Declared first and so destroyed last: the windows and the client are gone before the folder
    // is removed on return.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    // Set before the application, the settings and the client exist, so that what they look up
    // under the home folder is found in the temporary one.
    setenv("HOME", qPrintable(home.path()), 1);
    setenv("XDG_STATE_HOME", qPrintable(home.filePath(QStringLiteral(".local/state"))), 1);
    QApplication app(argc, argv);
    // Both are set up before the first window, so that charts and file readers come from this
    // build when they are needed.
    test::useBuiltChartPlugin();
    test::useBuiltModules();
    gOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(gOut);

    QSettings settings(home.filePath("settings.ini"), QSettings::IniFormat);
    // Stored before any window is made, so that the first shot already has the chosen appearance.
    theme::storeAppearance(settings, dark ? theme::Appearance::Dark : theme::Appearance::Light);
    // The windows, store contexts and helpers below are handed these same objects, so they are
    // declared before them and outlive them.
    Session session(settings);
    InProcessClient client{AppConfig{}};
    ScriptedDialogs dialogs;

    // Shot before any profile exists. The window is only closed afterwards and stays alive until
    // main returns, so the pointer to it is simply moved on.
    AppWindow empty(client, session, dialogs);
    gWindow = &empty;
    empty.show();
    shoot("01-start-empty.png");
    empty.close();

    for (const char* name : {"Anna", "Bo", "Östen"}) must(createProfile(client, name));
    must(client.callVoid("set_user_password", {{"userName", "Anna"}, {"password", "hemligt"}}));
    must(client.callVoid("load_demo_user"));

    AppWindow window(client, session, dialogs);
    gWindow = &window;
    window.show();
    settle();
    shoot("02-start-profiles.png");

    click("profile:Anna");
    shoot("03-password-prompt.png");
    // Deliberately not the password set above. The prompt has to stay open after the refusal, as
    // the cancel button is looked for next.
    type("passwordField", "fel");
    click("signInButton");
    shoot("04-password-wrong.png");
    click("cancelButton");

    click("newUserButton");
    // The slash is what gets the name refused, so the dialog stays open with its error.
    type("userNameField", "Anna/B");
    click("createButton");
    shoot("05-new-user-error.png");
    click("cancelButton");

    click("profile:Bo");
    shoot("06-main-overview.png");
    click("nav:settings");
    shoot("07-settings-open.png");
    shootView("08-settings-open-full.png");
    click("setPasswordButton");
    shoot("09-set-password-dialog.png");
    click("cancelButton");
    click("deleteUserButton");
    shoot("10-delete-confirm.png");
    click("cancelButton");
    click("renameButton");
    shoot("11-rename-dialog.png");
    click("cancelButton");

    click("nav:hjalp");
    shoot("12-help.png");
    shootView("13-help-full.png");

    click("logoutButton");
    click("profile:Anna");
    type("passwordField", "hemligt");
    click("signInButton");
    click("nav:settings");
    shoot("14-settings-protected.png");
    click("changePasswordButton");
    shoot("15-change-password-dialog.png");
    click("cancelButton");

    // The password changed on the other computer: asked for before anything is written.
    must(client.callVoid("change_user_password", {{"userName", "Anna"},
                                                   {"currentPassword", "hemligt"},
                                                   {"newPassword", "nyttlösen"}}));
    auto prompted = [] {
        // Looked up with findChild, as find would end the program while the prompt has not
        // appeared yet.
        auto* prompt = gWindow->findChild<QWidget*>(QStringLiteral("passwordPrompt"));
        return prompt && prompt->isVisible();
    };
    // Waits up to five seconds in steps of about 10 ms. If the time runs out the shot is still
    // taken, and the next line then ends the run because no password field is visible.
    for (QDeadlineTimer deadline(5000); !prompted() && !deadline.hasExpired();) {
        settle();
        QThread::msleep(10);  // the watcher lets the change settle first
    }
    shoot("15b-password-changed-elsewhere.png");
    type("passwordField", "nyttlösen");
    click("signInButton");

    for (const char* name : {"Cecilia", "David", "Maja", "Fatima", "Gustav", "Hanna", "Ingrid"}) {
        must(createProfile(client, name));
    }
    click("logoutButton");
    // The profiles were created through the client while the window was open, so its list is read
    // again before the shot.
    window.root()->reloadProfiles();
    shoot("16-start-many-profiles.png");

    // The overview: demo profile, an empty profile, a large profile.
    click("profile:demo");
    shoot("30-overview-demo.png");
    click("exportButton");
    shoot("31-overview-export-menu.png");
    // Clicked a second time to put the menu away before the table is used.
    click("exportButton");
    auto* table = find<MonthlyTableView>("monthlyTable");
    // The editor is opened by record id and field name, so both are taken from the model, which
    // also spares the script the ids the demo data makes up.
    const std::string latest = table->model()->snapshotId(0);
    const std::string firstAccount = table->model()->field(1);
    table->openEditor(latest, firstAccount);
    shoot("32-table-editor.png");
    // A date without leading zeros, which Return refuses. The editor stays open with it, and
    // Escape then leaves without a change.
    table->openEditor(table->model()->snapshotId(1), "date", QStringLiteral("2025-1-5"));
    press(table->editor(), Qt::Key_Return);
    shoot("33-table-refused-date.png");
    press(table->editor(), Qt::Key_Escape);
    // Emits the view's clicked signal directly, in place of a mouse click, for the last column of
    // the third row, where a record is deleted.
    find<FrozenTableView>("snapshotTable")
        ->clicked(table->model()->index(2, table->model()->columnCount() - 1));
    shoot("34-table-delete-confirm.png");
    click("cancelButton");
    click("diagramTab");
    shootView("35-overview-diagram.png");
    find<LineChart>("netChart")->setHoveredIndex(12);
    shoot("35-overview-diagram-hover.png");
    click("forecastTab");
    shootView("40-overview-forecast.png");
    auto* forecast = find<LineChart>("forecastChart");
    // Counted from the end, so the point follows the length of the series: with 140 points it is
    // index 118.
    forecast->setHoveredIndex(forecast->pointCount() - 22);
    shoot("41-forecast-hover.png");
    click("horizon120");
    // As after Tab: the focus frame on the chosen horizon.
    gWindow->activateWindow();
    // A focus frame is drawn only in the active window, and offscreen there is no window manager
    // to answer the request above.
    QApplication::setActiveWindow(gWindow);
    find<QWidget>("horizon120")->setFocus(Qt::TabFocusReason);
    shootView("42-forecast-ten-years.png");

    // Savings goals: the dialog, then three goals read against the forecast.
    auto addGoal = [](const char* name, int counts, const char* target, int years) {
        // Fills in the dialog but does not submit it, so that the caller can take a shot of it
        // first.
        click("addGoalButton");
        type("goalName", QString::fromUtf8(name));
        find<QComboBox>("goalCounts")->setCurrentIndex(counts);
        type("goalTarget", QString::fromUtf8(target));
        // With 0 years the date field is left as the dialog opened it; with 3 it gets today's date
        // three years on.
        if (years > 0) {
            type("goalDate",
                 QDate::currentDate().addYears(years).toString(QStringLiteral("yyyy-MM-dd")));
        }
    };
    addGoal("Halva vägen", 0, "−750 000", 3);
    shoot("44-goal-dialog.png");
    click("goalSubmit");
    addGoal("Buffert", 1, "200 000", 5);
    click("goalSubmit");
    addGoal("En miljon", 0, "1 000 000", 0);
    click("goalSubmit");
    shootView("45-forecast-goals.png");

    // "Förmögenhetsöversikt" as a PDF: the record's question, then the file
    // (screenshots.sh renders its pages to PNG).
    click("exportButton");
    click("statementPdfButton");
    shoot("46-statement-record-dialog.png");
    saveStatement(dialogs, "47-statement.pdf");

    click("logoutButton");
    click("profile:Bo");
    shoot("36-overview-no-accounts.png");
    click("diagramTab");
    shoot("37-diagram-no-records.png");

    // Two records: too few for a forecast.
    FinanceData twoMonths;
    twoMonths.accounts = {Account{"konto", "Sparkonto", "asset", "cash", {}, 1.0, {}}};
    for (const char* date : {"2025-02-05", "2025-01-05"}) {
        // The date doubles as the id, which keeps the two ids apart. The newer record comes first.
        twoMonths.snapshots.push_back(Snapshot{date, date, {{"konto", 25000, {}}}, {}});
    }
    must(createProfile(client, "Ny"));
    must(client.callVoid(
        "write_finance_data",
        {{"userName", "Ny"}, {"data", financeDataToText(twoMonths)}, {"password", nullptr}}));
    click("logoutButton");
    window.root()->reloadProfiles();
    click("profile:Ny");
    click("forecastTab");
    shoot("43-forecast-too-few-records.png");

    must(createProfile(client, "Stor"));
    must(client.callVoid("write_finance_data",
                         {{"userName", "Stor"},
                          {"data", financeDataToText(sampleFinanceData(60, 360))},
                          {"password", nullptr}}));
    click("logoutButton");
    window.root()->reloadProfiles();
    click("profile:Stor");
    auto* large = find<FrozenTableView>("snapshotTable");
    // Half of each maximum leaves rows and columns out of sight on all sides; the second shot goes
    // to the far corner instead.
    large->verticalScrollBar()->setValue(large->verticalScrollBar()->maximum() / 2);
    large->horizontalScrollBar()->setValue(large->horizontalScrollBar()->maximum() / 2);
    shoot("38-table-large-scrolled.png");
    large->verticalScrollBar()->setValue(large->verticalScrollBar()->maximum());
    large->horizontalScrollBar()->setValue(large->horizontalScrollBar()->maximum());
    shoot("39-table-large-totals.png");
    click("exportButton");
    click("statementPdfButton");
    saveStatement(dialogs, "48-statement-60-accounts.pdf");

    click("logoutButton");
    window.root()->reloadProfiles();
    click("profile:demo");
    click("nav:accounts");
    // The first matching button is looked up anew for each call, after the rows have settled from
    // the one before.
    clickFirst("toggleHidden:");
    clickFirst("toggleHidden:");
    click("hiddenAccountsToggle");
    shootView("17-accounts-hidden-expanded.png");
    click("addAccountButton");
    type("accountNameField", "SEB lönekonto");
    shoot("18-account-add-dialog.png");
    click("cancelButton");
    clickFirst("edit:");
    shoot("19-account-edit-usage-warning.png");
    click("cancelButton");
    clickFirst("delete:");
    shoot("20-account-delete-confirm.png");
    click("cancelButton");

    window.root()->navigate(ViewKey::Import);
    settle();
    shoot("21-import-empty.png");
    QString history = QStringLiteral("Datum\tSparkonto\tISK\tBostadslån\n");
    for (int m = 1; m <= 9; ++m) {
        // Month 1 gives 2019-01-05 with 51250,50, 123100 and 1497500; month 9 ends at 61250,50,
        // 147900 and 1477500. Tabs separate the columns, so the decimal comma does not split a
        // number.
        history += QStringLiteral("2019-%1-05\t%2,50\t%3\t%4\n")
                       .arg(m, 2, 10, QLatin1Char('0'))
                       .arg(50000 + m * 1250)
                       .arg(120000 + m * 3100)
                       .arg(1500000 - m * 2500);
    }
    paste(history);
    shootView("22-import-preview.png");
    // These buttons are named after the column headings, so they can be found only once the table
    // has been pasted.
    click("choiceEquity:ISK");
    click("choiceLiability:Bostadslån");
    shootView("23-import-type-choices.png");
    // One good row and one whose amount is a word, to bring out the error.
    paste(QStringLiteral("Datum\tSparkonto\n2019-01-05\t12 500\n2019-02-05\tfemtio\n"));
    shoot("24-import-error.png");
    // Pasting replaces the whole text, so the good table has to go back in before the import.
    paste(history);
    click("importButton");
    shoot("25-import-undo-bar.png");

    // A backup of the demo history, read back into the profile.
    const QString backup = QDir::home().filePath(QStringLiteral("backup-2025-11-05.json"));
    // Kept in the scripted dialogs under its path and not written to disk. It is made after the
    // import, from the profile as it then stands.
    dialogs.files[backup] = jsonBackupText(loadFinanceData(StoreContext{client, session}));
    dialogs.openPaths << backup;
    click("chooseBackupButton");
    shootView("26-restore-confirm.png");
    click("confirmButton");
    shootView("27-restore-done-undo-bar.png");
    const QString notBackup = QDir::home().filePath(QStringLiteral("inköpslista.json"));
    // Valid JSON, but with nothing of a backup in it, so the refusal shown is about the content
    // and not the syntax.
    dialogs.files[notBackup] = R"({"mjölk": 2, "bröd": 1})";
    dialogs.openPaths << notBackup;
    click("chooseBackupButton");
    shootView("28-restore-not-a-backup.png");
    window.close();

    // Each of these parts makes a window of its own and points gWindow at it before using the
    // helpers.
    shootTransactions(client, session, dialogs);
    shootConflictCopy(client, session, dialogs);
    shootRecordUpdate(client, session, dialogs);
    return 0;
}
