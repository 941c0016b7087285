/*
 * Reads the PDF of a net worth statement back with poppler's command line tools, then walks the
 * clicks a user makes to save one. The first two tests build a FinanceData in memory, turn it into
 * a statement with statementOf(), render it and search the extracted text with hasLine(). The
 * export tests store a document before the view is shown, click through the menu and look at what
 * reached the scripted dialogs. Most expected amounts are taken from the statement itself, so the
 * PDF tests pin wording and layout more than arithmetic.
 */
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "finance/net_worth_statement.h"
#include "networth/NetWorthStatementPdf.h"
#include "networth/OverviewView.h"
#include "support/documents.h"
#include "text/money.h"
#include "view_fixture.h"
#include "widgets/Console.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// What a poppler tool prints for the PDF (the file's name last among the
// arguments, then `after`); no-break spaces as plain ones.
QString poppler(const char* tool, const QByteArray& pdf, QStringList arguments,
                const QStringList& after = {}) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("statement.pdf"));
    spit(file.toStdString(), pdf.toStdString());
    QProcess process;
    process.start(QString::fromUtf8(tool), arguments << file << after);
    // A tool that cannot start, runs past 60 seconds or exits with an error fails the test without
    // stopping it; the caller goes on with an empty string.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).replace(QChar(0x00A0), u' ');
}

QString pdfText(const QByteArray& pdf) {
    // "-layout" keeps the cells of a table row on one line of text, which hasLine() relies on; the
    // closing "-" sends the text to standard output.
    return poppler(SALDOVYN_PDFTOTEXT, pdf, {QStringLiteral("-layout")}, {QStringLiteral("-")});
}

// A line of the text holding the parts in this order, apart from spacing.
bool hasLine(const QString& text, const QStringList& parts) {
    QStringList quoted;
    for (const QString& part : parts)
        quoted << QRegularExpression::escape(QString(part).replace(QChar(0x00A0), u' '));
    // {"Konto", "Typ", "Belopp"} becomes (^|\n)\s*Konto\s+Typ\s+Belopp\s*(\n|$), so other words
    // before, between or after the parts make the match fail. \s also takes line breaks, so parts
    // on consecutive lines match too.
    const QRegularExpression line(QStringLiteral("(^|\\n)\\s*") +
                                  quoted.join(QStringLiteral("\\s+")) +
                                  QStringLiteral("\\s*(\\n|$)"));
    return line.match(text).hasMatch();
}

// Two accounts and a loan over a year and a bit.
FinanceData household() {
    FinanceData d;
    d.accounts = {makeAccount("spar", "Sparkonto Åre", "asset", "cash", 1),
                  makeAccount("isk", "ISK Avanza", "asset", "equity", 2),
                  makeAccount("lån", "Bolån", "liability", std::nullopt, 0)};
    // Newest first: r0 is the latest record, and each step back in time has smaller assets and a
    // larger loan.
    const char* dates[] = {"2025-11-05", "2025-08-05", "2025-02-05", "2024-11-02"};
    for (int i = 0; i < 4; ++i) {
        d.snapshots.push_back(Snapshot{"r" + std::to_string(i),
                                       dates[i],
                                       {{"spar", 52000.0 - 4000 * i, {}},
                                        {"isk", 250000.0 - 30000 * i, {}},
                                        {"lån", 1500000.0 + 10000 * i, {}}},
                                       {}});
    }
    return d;
}

NetWorthStatement statementOf(const FinanceData& data, const std::string& id) {
    auto s = netWorthStatement(data, id, "Anna Åberg", "2025-11-20");
    // EXPECT, since gtest's ASSERT macros need a function returning void; a missing statement
    // fails the test and yields an empty one.
    EXPECT_TRUE(s);
    return s ? *s : NetWorthStatement{};
}

TEST(StatementPdf, ItsTextAndFontsAreThereForAReader) {
    const NetWorthStatement s = statementOf(household(), "r0");
    const QByteArray pdf = netWorthStatementPdf(s);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const QString text = pdfText(pdf);
    for (const QStringList& line : std::vector<QStringList>{
             {"Förmögenhetsöversikt"},
             {"Anna Åberg"},
             {"Per 2025-11-05"},
             {"Tillgångar"},
             {"Konto", "Typ", "Belopp"},
             {"Sparkonto Åre", "Kontanter", qs(s.assets.lines[0].amount)},
             {"ISK Avanza", "Värdepapper", qs(s.assets.lines[1].amount)},
             {"Summa tillgångar", qs(s.assets.total)},
             {"Skulder"},
             {"Bolån", qs(s.liabilities.lines[0].amount)},
             {"Summa skulder", qs(s.liabilities.total)},
             {"Nettoförmögenhet", qs(s.netWorth)},
             {qs(*s.change)},
             {qs(s.curve.title)},
             {"Skapad 2025-11-20 med Saldovyn", "Sida 1 av 1"},
         }) {
        EXPECT_TRUE(hasLine(text, line)) << line.join(" | ").toStdString() << "\n"
                                         << text.toStdString();
    }
    // 52 000 + 250 000 − 1 500 000 = −1 198 000, written with a true minus sign and no-break
    // spaces between the groups. This is the one amount here checked against a fixed value.
    EXPECT_EQ(s.netWorth,
              "\u2212"
              "1\u00A0198\u00A0000\u00A0kr");
    EXPECT_EQ(text.count(u'\f'), 1);  // one page

    // Every font the text uses travels inside the file.
    const QStringList fonts =
        poppler(SALDOVYN_PDFFONTS, pdf, {}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // The first two lines of pdffonts, its headings and the rule under them, are already dropped.
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) {
        // name, type, encoding, then "emb sub uni object ID"
        const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
        // Columns are counted from the end because a type such as "CID TrueType" splits in two.
        // "object ID" is two numbers, so "emb" is fifth from last: in "F CID TrueType Identity-H
        // yes yes yes 12 0" that is index 9 − 5 = 4.
        ASSERT_GE(columns.size(), 5) << font.toStdString();
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << font.toStdString();
    }
}

TEST(StatementPdf, ALongAccountListFlowsOntoAnotherPageWithItsHeadings) {
    FinanceData d;
    Snapshot latest{"r", "2025-11-05", {}, {}};
    for (int i = 1; i <= 60; ++i) {
        const std::string name = "Konto nummer " + std::to_string(i);
        // Accounts 1 to 45 are assets and 46 to 60 debts: 1 035 000 − 795 000 leaves a net worth
        // of 240 000.
        const bool debt = i > 45;
        d.accounts.push_back(
            makeAccount("a" + std::to_string(i), name, debt ? "liability" : "asset",
                        debt ? std::nullopt : std::optional<std::string>("cash"), i));
        latest.balances.push_back({"a" + std::to_string(i), 1000.0 * i, {}});
    }
    d.snapshots = {latest};
    const NetWorthStatement s = statementOf(d, "r");
    const QStringList pages = pdfText(netWorthStatementPdf(s)).split(u'\f', Qt::SkipEmptyParts);
    // Fatal, because the checks below index both pages. pdftotext ends a page with a form feed,
    // and the empty piece after the last one is skipped.
    ASSERT_EQ(pages.size(), 2);
    // The second page repeats the running head, and the section it continues
    // with its column headings.
    EXPECT_TRUE(hasLine(pages[1], {"Förmögenhetsöversikt · Anna Åberg · Per 2025-11-05"}))
        << pages[1].toStdString();
    // The break may fall in either section; debts have no type, so their table has one heading
    // fewer.
    const bool assetsGoOn = hasLine(pages[1], {"Tillgångar (forts.)"});
    EXPECT_TRUE(assetsGoOn || hasLine(pages[1], {"Skulder (forts.)"})) << pages[1].toStdString();
    EXPECT_TRUE(hasLine(pages[1], assetsGoOn ? QStringList{"Konto", "Typ", "Belopp"}
                                             : QStringList{"Konto", "Belopp"}));
    for (int page = 0; page < 2; ++page) {
        EXPECT_TRUE(hasLine(pages[page], {"Skapad 2025-11-20 med Saldovyn",
                                          QStringLiteral("Sida %1 av 2").arg(page + 1)}));
    }
    // Every account once, in order, on one of the two pages.
    const QString both = pages.join(QString());
    // Where the search for the next account starts; moving it forward past each match is what
    // proves the order.
    qsizetype at = 0;
    for (int i = 1; i <= 60; ++i) {
        const QString amount = qs(formatMoney(1000.0 * i)).replace(QChar(0x00A0), u' ');
        // The type is optional in the pattern because the asset rows carry "Kontanter" and the
        // debt rows nothing.
        const QRegularExpression line(
            QStringLiteral("\\n\\s*Konto nummer %1\\s+(Kontanter\\s+)?%2\\s*\\n")
                .arg(i)
                .arg(QRegularExpression::escape(amount)));
        const auto match = line.match(both, at);
        // Fatal, since without a match there is no end position to continue from.
        ASSERT_TRUE(match.hasMatch()) << i;
        // The space after the number keeps "Konto nummer 1 " from also counting accounts 10 to 19.
        EXPECT_EQ(both.count(QStringLiteral("Konto nummer %1 ").arg(i)), 1) << i;
        // Steps back onto the line break that ended this match, because the next row's pattern has
        // to begin with one.
        at = match.capturedEnd() - 1;
    }
    EXPECT_TRUE(hasLine(pages[1], {"Nettoförmögenhet", qs(s.netWorth)}));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StatementExportTest : public ViewTest {};

TEST_F(StatementExportTest, AsksForTheRecordThenWhereToSave) {
    store(financeDataToText(household()));
    show<OverviewView>();
    const QString path = QStringLiteral("/chosen/översikt.pdf");

    click("exportButton");
    click("statementPdfButton");
    EXPECT_EQ(find<QWidget>("exportMenu"), nullptr);
    auto* record = find<QComboBox>("statementRecord");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->count(), 4);
    EXPECT_EQ(record->currentText(), QStringLiteral("2025-11-05"));  // the latest at first
    // The second newest record, 2025-08-05, so that the file name and the text below show that the
    // selection counts and not the default.
    record->setCurrentIndex(1);
    // The answer the scripted save dialog will give; the bytes are then found in dialogs.files
    // under this path.
    dialogs.savePaths = {path};
    click("statementSave");
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].defaultPath,
              QStringLiteral("Förmögenhetsöversikt 2025-08-05.pdf"));
    ASSERT_EQ(dialogs.saveRequests[0].filters.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].filters[0].name, QStringLiteral("PDF"));
    EXPECT_EQ(dialogs.saveRequests[0].filters[0].extensions, QStringList{QStringLiteral("pdf")});
    const QByteArray written = QByteArray::fromStdString(dialogs.files[path]);
    const QString text = pdfText(written);
    EXPECT_TRUE(hasLine(text, {"Per 2025-08-05"})) << text.toStdString();
    EXPECT_TRUE(hasLine(text, {"Anna"}));  // the profile's name
    EXPECT_EQ(dialogs.notices, QStringList{QStringLiteral("PDF sparad!")});

    // Cancelled at the save dialog: nothing written, nothing said.
    dialogs.files.clear();
    // Emptied so that the checks after the cancelled save cannot see the first export's results.
    dialogs.notices.clear();
    // An empty path stands for a cancelled dialog.
    dialogs.savePaths = {QString()};
    click("exportButton");
    click("statementPdfButton");
    click("statementSave");
    EXPECT_TRUE(dialogs.files.empty());
    EXPECT_TRUE(dialogs.notices.isEmpty());

    // The path is chosen as before but the write fails, and the user gets one notice in place of
    // the success message.
    dialogs.writeError = "disk full";
    dialogs.savePaths = {path};
    click("exportButton");
    click("statementPdfButton");
    click("statementSave");
    EXPECT_EQ(dialogs.notices, QStringList{QStringLiteral("Kunde inte exportera PDF")});
}

TEST_F(StatementExportTest, NoRecordNoStatement) {
    // The accounts stay, so the missing records alone are what disables the menu item.
    FinanceData empty = household();
    empty.snapshots.clear();
    store(financeDataToText(empty));
    show<OverviewView>();
    click("exportButton");
    auto* item = find<QPushButton>("statementPdfButton");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
