/*
 * Tests the path of pasted balances from text to document: parseImportText turns TSV or CSV into a
 * table or an error, previewImport compares that table with a document, and applyImport merges it
 * in. The parser tests check messages and cell values, partly with case lists shared with other
 * readers. The merge tests check matching by name and date, and one of them sends a CSV export
 * back through the import. The last test covers the texts shown to the user before and after an
 * import.
 */
#include "finance/balance_import.h"

#include <gtest/gtest.h>

#include <map>

#include "finance/overview_figures.h"
#include "support/date_text_cases.h"
#include "support/documents.h"
#include "support/swedish_number_cases.h"
#include "text/csv_fields.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;

namespace {

// The same figures as the CSV example below. Here the decimal mark can be a comma (52000,50); in
// the CSV text the comma separates cells, so the amount is written 52000.50.
const char* kTsvExample =
    "Datum\tSparkonto\tLönekonto\tBolån\n"
    "2025-10-05\t50000\t12500\t-1500000\n"
    "2025-11-05\t52000,50\t13000\t-1495000\n";
const char* kCsvExample =
    "Datum,Sparkonto,Lönekonto,Bolån\n"
    "2025-10-05,50000,12500,-1500000\n"
    "2025-11-05,52000.50,13000,-1495000\n";

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// After a failed parse the caller gets an empty table, so tests that index rows should check their
// number first.
ImportTable parsed(const std::string& text) {
    ImportParseResult r = parseImportText(text);
    EXPECT_EQ(r.error, "") << text;
    EXPECT_TRUE(r.table.has_value()) << text;
    return r.table.value_or(ImportTable{});
}

// The document with ids replaced by account names, so two imports compare.
std::string byNames(const FinanceData& d) {
    // Gives one line of accounts, such as "Sparkonto:asset:cash;", then one line per record, such
    // as "2025-11-05 Sparkonto=52000.500000". The order of accounts, records and entries is part
    // of the text, so two documents must agree in that as well.
    std::string out;
    for (const auto& a : d.accounts)
        out += a.name + ":" + a.type + ":" + a.subtype.value_or("-") + ";";
    for (const auto& s : d.snapshots) {
        out += "\n" + s.date;
        // The lookup result is used unchecked, so every entry must refer to an account in the
        // document.
        for (const auto& e : s.balances)
            out += " " + d.accountById(e.accountId)->name + "=" + std::to_string(e.amount);
    }
    return out;
}

}  // namespace

TEST(ImportParser, Errors) {
    // Row numbers count the lines of the paste, blank ones included: "abc" stands after a header,
    // one row and an empty line, hence row 4. The first bad cell ends the parse, so "kr 5" in row
    // 2 is reported and the bad date in row 3 is not. Quoted cells appear trimmed, as " ,x " does.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"Datum Sparkonto\n2025-01-05 5",
         "Kunde inte detektera format. Data måste vara tab-separerad (TSV) eller "
         "komma-separerad (CSV)"},
        {"Datum\tA\n", "TSV-data måste innehålla minst en rubrikrad och en datarad"},
        {"  Datum,A  ", "CSV-data måste innehålla minst en rubrikrad och en datarad"},
        {"Datum\t \t\n2025-01-05\t1", "Inga kontonamn hittades i rubrikraden"},
        {"Datum\tA\n2025-1-5\t1", "Ogiltigt datumformat i rad 2: \"2025-1-5\". Använd yyyy-mm-dd"},
        {"Datum,A\n2025-02-30,1",
         "Ogiltigt datumformat i rad 2: \"2025-02-30\". Använd yyyy-mm-dd"},
        {"Datum\tA\n2024-13-45\t1",
         "Ogiltigt datumformat i rad 2: \"2024-13-45\". Använd yyyy-mm-dd"},
        {"Datum\tA\n\t1", "Ogiltigt datumformat i rad 2: \"\". Använd yyyy-mm-dd"},
        {"Datum\tA\tB\n2025-01-05\t1\t2\n\n2025-02-05\t1\tabc",
         "Ogiltigt belopp i rad 4, kolumn \"B\": \"abc\""},
        {"Datum\tA\n2025-01-05\t ,x ", "Ogiltigt belopp i rad 2, kolumn \"A\": \",x\""},
        {"Datum,A\n2025-01-05,1e999", "Ogiltigt belopp i rad 2, kolumn \"A\": \"1e999\""},
        {"Datum,A\n2025-01-05,kr 5\n2025-13-45,x",
         "Ogiltigt belopp i rad 2, kolumn \"A\": \"kr 5\""},
        {"Datum\tA\n2025-01-05\t500 kr extra",
         "Ogiltigt belopp i rad 2, kolumn \"A\": \"500 kr extra\""},
        {"Datum\tA\n2025-01-05\t1,2,3", "Ogiltigt belopp i rad 2, kolumn \"A\": \"1,2,3\""},
        // A record whose quotes hold a line break counts by its first line.
        {"Datum,\"Rad\nett\",B\n2025-01-05,1,2\n2025-02-05,x,1",
         "Ogiltigt belopp i rad 4, kolumn \"Rad\nett\": \"x\""},
    };
    for (const auto& c : cases) {
        const ImportParseResult r = parseImportText(c.text);
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_FALSE(r.table.has_value()) << c.text;
    }
    // Blank input is a third outcome, neither a table nor an error, so callers cannot take a
    // missing table as proof of a message. A no-break space counts as blank too.
    for (const char* blank : {"", " \n\t \r\n", "\u00A0"}) {
        const ImportParseResult r = parseImportText(blank);
        EXPECT_EQ(r.error, "");
        EXPECT_FALSE(r.table.has_value());
    }
}

// Sends the shared number cases through the paste in both formats, so the import cannot drift from
// what the cases say about reading an amount.
TEST(ImportParser, AmountsReadAsEveryReaderReadsThem) {
    for (const auto& c : test::kSwedishNumberCases) {
        for (const char sep : {'\t', ','}) {
            // A CSV cell holding a comma stands in quotes; a TSV cell holds no tab.
            const std::string cell = sep == ',' ? csvField(c.text) : std::string(c.text);
            // A tab inside the cell would split it in two and test something else, so such a case
            // runs as CSV only.
            if (sep == '\t' && cell.find('\t') != std::string::npos) continue;
            const std::string text = std::string("Datum") + sep + "A\r\n2025-01-05" + sep + cell;
            const ImportParseResult r = parseImportText(text);
            const std::string_view trimmed = text::trim(c.text);
            // A case without a value must stop the paste, with the trimmed cell in the message.
            // Blank cells are left out here, since they have no value either but are allowed and
            // handled below.
            if (!c.value && !trimmed.empty()) {
                EXPECT_EQ(r.error,
                          "Ogiltigt belopp i rad 2, kolumn \"A\": \"" + std::string(trimmed) + "\"")
                    << text;
                continue;
            }
            ASSERT_TRUE(r.table) << text << r.error;
            ASSERT_EQ(r.table->rows.size(), 1u) << text;
            const auto& balances = r.table->rows[0].balances;
            if (trimmed.empty()) {
                EXPECT_TRUE(balances.empty()) << text;  // an empty cell gives no amount
            } else {
                ASSERT_EQ(balances.size(), 1u) << text;
                EXPECT_EQ(balances[0].second, *c.value) << text;
            }
        }
    }
}

// Compares a column that sees all cells of a case with one that sees only the last cell, repeated
// on each row. The same cell may thus give two different amounts in one row.
TEST(ImportParser, EachColumnSettlesItsLoneMarksOverThePaste) {
    for (const auto& c : test::kColumnCases) {
        // Column A holds the cells that read (the others would stop the
        // paste); column B only the last cell, which B reads as it reads alone.
        std::string text = "Datum\tA\tB\n";
        // One digit is appended to "2025-01-1", which gives the 10th to the 19th. A case may
        // therefore hold at most ten readable cells; an eleventh would make the invalid date
        // 2025-01-110.
        int day = 0;
        for (const auto cell : c.cells) {
            if (!parseSwedishNumber(cell)) continue;
            text += "2025-01-1" + std::to_string(day++) + "\t" + std::string(cell) + "\t" +
                    std::string(c.cells.back()) + "\n";
        }
        const ImportTable t = parsed(text);
        ASSERT_FALSE(t.rows.empty()) << text;
        // The last row holds the last readable cell of the case in column A. The final cell of
        // each case must itself be readable, because column B repeats it and a bad amount would
        // stop the paste.
        const auto& last = t.rows.back().balances;
        ASSERT_EQ(last.size(), 2u) << text;
        EXPECT_EQ(last[0].second, c.last) << text;
        // Compared with the cell parsed by itself, which shows that column A's evidence does not
        // leak into column B.
        EXPECT_EQ(last[1].second, parseSwedishNumber(c.cells.back())) << text;
    }
}

TEST(ImportParser, DatesNameRealDays) {
    for (const auto& c : test::kDateCases) {
        // A case with outer white space would reach the date check already trimmed, so its
        // expected result does not apply here.
        if (text::trim(c.text) != c.text) continue;  // the paste trims the date cell
        const std::string text = "Datum\tA\n" + std::string(c.text) + "\t1";
        const ImportParseResult r = parseImportText(text);
        EXPECT_EQ(r.table.has_value(), c.typed) << text;
        if (!c.typed) {
            EXPECT_EQ(r.error, "Ogiltigt datumformat i rad 2: \"" + std::string(c.text) +
                                   "\". Använd yyyy-mm-dd");
        }
    }
}

TEST(ImportParser, LinesHeaderCellsAndColumns) {
    // Blank lines and lines without a separator are skipped; cells beyond the
    // header are ignored; empty cells give no amount; a quotation mark is text.
    ImportTable t = parsed("Datum\tA\t\t\"B\"\n\n2025-01-05\t1\t2\t3\t4\nskräp\n2025-02-05\t\t9");
    // The unnamed third column keeps its place in the list as an empty name, so later cells still
    // line up with their headings. Its amounts are dropped: in January the 2 goes, and the 4 lies
    // beyond the header; in February the 9 is under the empty name, which leaves that row without
    // amounts.
    EXPECT_EQ(t.accountNames, (std::vector<std::string>{"A", "", "\"B\""}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].balances,
              (std::vector<std::pair<std::string, double>>{{"A", 1}, {"\"B\"", 3}}));
    EXPECT_TRUE(t.rows[1].balances.empty());

    // A header whose first cell is empty keeps its columns: only blank lines
    // and the white space that ends a line go.
    t = parsed("\n \r\n\tA\tB\r\n2025-01-05\t1\t2 \r\n\t\n");
    // If the header's leading tab were trimmed away, A would become the date column and every
    // amount would move one heading to the left.
    EXPECT_EQ(t.accountNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(t.rows[0].balances,
              (std::vector<std::pair<std::string, double>>{{"A", 1}, {"B", 2}}));
    // Lines end as in every table the program reads: a lone CR too.
    t = parsed("Datum\tA\r2025-01-05\t1\r\n2025-02-05\t2\r");
    // The three line endings (CR, CRLF and a closing CR) give two rows; the last one does not
    // start a third.
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1].balances, (std::vector<std::pair<std::string, double>>{{"A", 2}}));
    // A line of a date and empty cells is a row without amounts.
    t = parsed("Datum\tA\tB\n2025-01-05\t\t\n2025-02-05\t1");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_TRUE(t.rows[0].balances.empty());

    // CSV cells may stand in double quotes (RFC 4180).
    t = parsed("Datum,\"Konto, privat\",\"Säg \"\"hej\"\"\"\n\"2025-01-05\",\"1,5\",2");
    // The comma inside quotes does not split the name, and each doubled quotation mark becomes a
    // single one. The quoted amount "1,5" is read with a decimal comma as 1.5.
    EXPECT_EQ(t.accountNames, (std::vector<std::string>{"Konto, privat", "Säg \"hej\""}));
    EXPECT_EQ(t.rows[0].date, "2025-01-05");
    EXPECT_EQ(t.rows[0].balances, (std::vector<std::pair<std::string, double>>{
                                      {"Konto, privat", 1.5}, {"Säg \"hej\"", 2}}));

    // The export's own total columns are no accounts, in either format.
    for (const char* header : {"Datum,A,Tillgångar totalt,Skulder totalt,Nettoförmögenhet\n",
                               "Datum\tA\tTillgångar totalt\tSkulder totalt\tNettoförmögenhet\n"}) {
        // The separator is taken from the header itself, so one loop body builds the data row for
        // both formats.
        const char sep = std::string_view(header).find('\t') != std::string_view::npos ? '\t' : ',';
        t = parsed(std::string(header) + "2025-01-05" + sep + "1" + sep + "1" + sep + "0" + sep +
                   "1");
        EXPECT_EQ(t.accountNames, std::vector<std::string>{"A"});
        EXPECT_EQ(t.rows[0].balances, (std::vector<std::pair<std::string, double>>{{"A", 1}}));
    }
    // Anywhere else such a heading names an account.
    t = parsed("Datum,Skulder totalt,Nettoförmögenhet\n2025-01-05,1,2");
    // Only two of the three export headings stand here, and that is not enough to treat them as
    // totals, even at the end of the row.
    EXPECT_EQ(t.accountNames, (std::vector<std::string>{"Skulder totalt", "Nettoförmögenhet"}));

    // A name standing twice keeps the later column's amount.
    t = parsed("Datum,A,A\n2025-01-05,1,2");
    EXPECT_EQ(t.rows[0].balances, (std::vector<std::pair<std::string, double>>{{"A", 2}}));
}

TEST(ImportMerge, TsvAndCsvExamplesGiveTheSameDocument) {
    FinanceData fromTsv;
    FinanceData fromCsv;
    // An empty set of choices is allowed; each new account then falls back to the defaults checked
    // below.
    applyImport(fromTsv, parsed(kTsvExample), {});
    applyImport(fromCsv, parsed(kCsvExample), {});
    EXPECT_EQ(byNames(fromTsv), byNames(fromCsv));
    ASSERT_EQ(fromTsv.snapshots.size(), 2u);
    // The paste runs from October to November, but the document holds its records newest first.
    EXPECT_EQ(fromTsv.snapshots[0].date, "2025-11-05");
    EXPECT_EQ(fromTsv.snapshots[0].balances[0].amount, 52000.5);
    EXPECT_EQ(fromTsv.snapshots[1].date, "2025-10-05");
    // No choice made: assets in cash, amounts keep their sign, no order or hidden.
    for (const auto& a : fromTsv.accounts) {
        EXPECT_EQ(a.type, "asset");
        EXPECT_EQ(a.subtype, "cash");
        EXPECT_FALSE(a.order.has_value());
        EXPECT_FALSE(a.hidden.has_value());
        // New accounts get an id of 36 characters, the length of a UUID written with hyphens.
        EXPECT_EQ(a.id.size(), 36u);
    }
    EXPECT_EQ(fromTsv.snapshots[1].balances[2].amount, -1500000);
}

TEST(ImportMerge, UpdatesByDateAndCreatesNewAccountsWithChosenTypes) {
    FinanceData d;
    // Two accounts share the name A, so the import has to pick one; the checks below expect the
    // later one, with id "a". That id is also the name of a new account in the paste, which keeps
    // matching by id from passing as matching by name.
    d.accounts = {test::cashAccount("old", "A"), test::cashAccount("a", "A"),
                  test::cashAccount("h", "Dold")};
    d.accounts[2].hidden = true;
    // The entry "x" belongs to no account in the list and must still survive the merge.
    d.snapshots = {Snapshot{"s1", "2025-01-05", {{"x", 5, {}}, {"a", 1, {}}, {"h", 2, {}}}, {}}};
    const ImportTable t = parsed(
        "Datum\tA\tLån\ta\tDold\tFond\n"
        "2025-01-05\t10\t\t\t\t\n"
        "2025-02-05\t\t3\t\t\t\n"
        "2025-02-05\t4\t6\t1\t8\t9\n");

    // The preview has to be made before applyImport, because afterwards every name and date would
    // already exist in the document.
    const ImportPreview p = previewImport(t, d);
    EXPECT_EQ(p.newAccounts, (std::vector<std::string>{"Lån", "a", "Fond"}));
    // The preview counts rows: the two February rows give 2 here, although the merge turns them
    // into one record.
    EXPECT_EQ(p.newSnapshots, 2);
    EXPECT_EQ(p.updatedSnapshots, 1);
    AccountTypeChoices choices = defaultTypeChoices(p);
    // There is one choice for each new account, so the two changes that follow adjust existing
    // entries and the account "a" keeps its defaults.
    EXPECT_EQ(choices.size(), 3u);
    choices["Lån"].type = "liability";
    choices["Fond"].subtype = "equity";

    applyImport(d, t, choices);
    ASSERT_EQ(d.accounts.size(), 6u);
    EXPECT_EQ(d.accounts[3].name, "Lån");
    EXPECT_EQ(d.accounts[3].type, "liability");
    EXPECT_FALSE(d.accounts[3].subtype.has_value());
    EXPECT_EQ(d.accounts[4].name, "a");  // case matters
    EXPECT_EQ(d.accounts[5].subtype, "equity");
    // The id is generated during the import, so it is taken from the result for the comparison
    // further down.
    const std::string lan = d.accounts[3].id;

    ASSERT_EQ(d.snapshots.size(), 2u);
    // Existing record: A's entry (the later account named A) changed in place,
    // the others kept.
    EXPECT_EQ(d.snapshots[1].id, "s1");
    EXPECT_EQ(d.snapshots[1].balances,
              (std::vector<BalanceEntry>{{"x", 5, {}}, {"a", 10, {}}, {"h", 2, {}}}));
    // Two rows of one new date make one record; the later row wins.
    const Snapshot& feb = d.snapshots[0];
    EXPECT_EQ(feb.date, "2025-02-05");
    // Entries stand in the order they were first added. The first February row adds Lån with 3;
    // the second adds A with 4, changes Lån to 6 in place, then adds a, Dold and Fond. That makes
    // five entries, with Lån still first.
    ASSERT_EQ(feb.balances.size(), 5u);
    EXPECT_EQ(feb.balances[0], (BalanceEntry{lan, 6, {}}));
    EXPECT_EQ(feb.balances[1], (BalanceEntry{"a", 4, {}}));
    EXPECT_EQ(feb.balances[3], (BalanceEntry{"h", 8, {}}));  // hidden accounts match by name too

    // A name standing twice makes one account.
    FinanceData twice;
    applyImport(twice, parsed("Datum,N,N\n2025-01-05,1,2"), {});
    ASSERT_EQ(twice.accounts.size(), 1u);
    EXPECT_EQ(twice.snapshots.at(0).balances,
              (std::vector<BalanceEntry>{{twice.accounts[0].id, 2, {}}}));
}

// Checks that the export's text is valid input for the import, with quoting, number format and
// total columns all taken together.
TEST(ImportMerge, TheCsvExportPastesBackIntoAnEmptyProfile) {
    FinanceData source;
    auto account = [&](std::string id, std::string name, std::string type,
                       std::optional<std::string> subtype = std::nullopt) {
        Account a = test::cashAccount(std::move(id), std::move(name));
        a.type = std::move(type);
        a.subtype = std::move(subtype);
        source.accounts.push_back(std::move(a));
    };
    // The names hold a comma, quotation marks and a line break, the characters that force a CSV
    // cell into quotes.
    account("l", "Bolån, hus", "liability");
    account("c", "Lön \"Nordea\"", "asset", "cash");
    account("e", "Fond\nglobal", "asset", "equity");
    account("h", "Dold", "asset", "cash");
    source.accounts.back().hidden = true;
    // The amounts are picked to be hard to carry over: 1.234 must not turn into 1234, 1e21 is far
    // beyond everyday sums, and the 0 must come back as an amount and not as an empty cell.
    source.snapshots = {
        Snapshot{"s3", "2025-03-05", {{"c", 1.234, {}}, {"e", 12345.678, {}}, {"l", 2e6, {}}}, {}},
        Snapshot{"s2", "2025-02-05", {{"c", -0.25, {}}, {"h", 0, {}}}, {}},
        Snapshot{"s1", "2025-01-05", {{"e", 1e21, {}}, {"l", 1500000.5, {}}}, {}},
    };

    const ImportParseResult pasted = parseImportText(csvExportText(source));
    ASSERT_TRUE(pasted.table) << pasted.error;
    AccountTypeChoices choices;
    // Types come from the choices and not from the paste, so they are copied from the source. The
    // liability is given "cash" here as well, and the comparison of types below requires the
    // import to leave its subtype unset.
    for (const Account& a : source.accounts)
        choices[a.name] = AccountTypeChoice{a.type, a.subtype.value_or("cash")};
    FinanceData imported;
    applyImport(imported, *pasted.table, choices);

    // Name → type, and date → name → amount.
    auto amounts = [](const FinanceData& d) {
        // Keyed by date and name because the import makes new ids; the maps also leave the order
        // of records and entries out of the comparison.
        std::map<std::string, std::map<std::string, double>> byDate;
        for (const Snapshot& s : d.snapshots)
            for (const BalanceEntry& e : s.balances)
                byDate[s.date][d.accountById(e.accountId)->name] = e.amount;
        return byDate;
    };
    auto types = [](const FinanceData& d) {
        std::map<std::string, std::string> byName;
        // Type and subtype are joined into one text, such as "assetequity"; the hidden flag is not
        // compared.
        for (const Account& a : d.accounts) byName[a.name] = a.type + a.subtype.value_or("");
        return byName;
    };
    EXPECT_EQ(amounts(imported), amounts(source));
    EXPECT_EQ(types(imported), types(source));
}

TEST(ImportView, PreviewTextsAndMessages) {
    std::string text = "Datum\tA\t\tB\n";
    // Eight rows are more than the preview shows. Day 2 has no amount for A, and the third column
    // has no heading.
    for (int day = 1; day <= 8; ++day)
        text += "2025-01-0" + std::to_string(day) + "\t" + (day == 2 ? "" : "1234,5") + "\t\t-7\n";
    const ImportTable t = parsed(text);
    const ImportPreviewTable view = importPreviewTable(t);
    // The unnamed column is left out of the view, so B follows A directly.
    EXPECT_EQ(view.headers, (std::vector<std::string>{"Datum", "A", "B"}));
    // Five rows are shown at most, and the remaining 8 - 5 = 3 are announced in the closing text.
    ASSERT_EQ(view.rows.size(), 5u);
    // Amounts are rounded to whole kronor, 1234.5 to 1235. The spaces are no-break spaces and the
    // sign is a true minus, not a hyphen.
    EXPECT_EQ(view.rows[0],
              (std::vector<std::string>{"2025-01-01", "1\u00A0235\u00A0kr", "\u22127\u00A0kr"}));
    // A missing amount is shown as a plain hyphen, which keeps it apart from an amount of zero.
    EXPECT_EQ(view.rows[1][1], "-");
    EXPECT_EQ(view.moreRowsText, "... och 3 rader till");
    EXPECT_EQ(importPreviewTable(parsed("Datum,A\n2025-01-05,1")).moreRowsText, "");

    FinanceData d;
    // B and 3 January exist already, which leaves A as the one new account and 8 - 1 = 7 new
    // records.
    d.accounts = {test::cashAccount("b", "B")};
    d.snapshots = {Snapshot{"s", "2025-01-03", {}, {}}};
    const ImportPreview p = previewImport(t, d);
    EXPECT_EQ(importSummaryLines(p),
              (std::vector<std::string>{"• 1 nya konton skapas: A", "• 7 nya månadskollar skapas",
                                        "• 1 befintliga månadskollar uppdateras"}));
    EXPECT_EQ(importSuccessMessage(p),
              "Import klar! 1 nya konton och 7 nya månadskollar importerade.");
    // Lines with a count of zero are left out, so a preview without changes gives no lines at all.
    EXPECT_TRUE(importSummaryLines(ImportPreview{}).empty());
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
