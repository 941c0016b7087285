/*
 * Runs the bank statement import from its smallest step to its last: trimming a text, reading one
 * amount or date, splitting one line, parsing a whole pasted file, finding duplicates and building
 * the preview. Most tests walk a table of inputs and expected results, and some of those tables
 * come from the support headers. Whole-file results are rows sorted newest first plus a list of
 * messages, and a bad row adds a message without stopping the rows after it. Messages are compared
 * as complete Swedish strings, so a change of wording fails here just as a change of behaviour
 * does.
 */
#include <gtest/gtest.h>

#include "statements/bank_statement.h"
#include "support/date_text_cases.h"
#include "support/swedish_number_cases.h"
#include "text/unicode_text.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// à is the bytes C3 A0 and a no-break space is C2 A0. A trim that dropped single A0 bytes would
// cut the à in half and leave a broken C3, so the work has to go by whole characters.
TEST(Trim, WideWhiteSpaceButNeverPartOfALetter) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"\u00a0\u3000 Café à\t\ufeff", "Café à"},  // à ends in the byte of U+00A0
        {" \xA0x\xA0 ", "\xA0x\xA0"},               // stray bytes are not spaces
        {"\u2003\u00a0", ""},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::trim(c.text), c.expected) << c.text;
}

TEST(ParseCsvAmount, SwedishForms) {
    // 400 nines is close to 1e400, far past the largest double of about 1.8e308. The string is a
    // named variable because the table keeps just a pointer to it, so it must outlive the loop.
    const std::string huge(400, '9');
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Marks get their meaning from their surroundings: in "1.234,50" the point groups thousands
    // and the comma starts the decimals, while the repeated comma in "1,234,567" can only group.
    // Brackets and a trailing minus both make the amount negative. "kr" has no digits and gives no
    // value, which must stay distinct from an amount of 0.
    const Case cases[] = {
        {"1 234,50", 1234.5},
        {"-1 234,50 kr", -1234.5},
        {"(200)", -200},
        {"200-", -200},
        {"1.234,50", 1234.5},  // point thousands, comma decimals
        {"kr", std::nullopt},
        {"1,234,567", 1234567},
        {"500 kr extra", std::nullopt},  // the whole field or nothing
        {huge.c_str(), std::nullopt},    // would not be a finite number
    };
    // The comparison has no tolerance. The values of this table are whole or end in .5, which a
    // double holds exactly.
    for (const auto& c : cases) {
        EXPECT_EQ(parseCsvAmount(c.text), c.expected) << '"' << c.text << '"';
    }
    for (const auto& c : test::kSwedishNumberCases) {
        EXPECT_EQ(parseCsvAmount(c.text), c.value) << '"' << c.text << '"';
    }
}

// The amount column of a file settles a lone mark before three digits.
TEST(ParseCsvAmount, TheColumnSettlesALoneMark) {
    // Read alone, a cell such as 1,234 could be a thousand or a little over one. Each case
    // therefore puts its cells in one column and checks what the last of them became.
    for (const auto& c : test::kColumnCases) {
        std::string text = "Datum;Text;Belopp\n";
        for (size_t i = 0; i < c.cells.size(); ++i) {
            // The last cell gets the newest date, so it comes first.
            text += (i + 1 == c.cells.size() ? "2025-01-31" : "2025-01-01");
            // Semicolons separate the fields, so a comma inside a cell stays part of its amount.
            text += ";Rad;" + std::string(c.cells[i]) + "\n";
        }
        const auto r = parseBankCsv(text);
        // front() on an empty vector is undefined, so the test has to stop here. The text printed
        // is the whole file that failed.
        ASSERT_FALSE(r.transactions.empty()) << text;
        // Proves that the row in front is the one of the last cell. Had that cell been refused, an
        // older row would stand here and its amount would be compared by mistake.
        EXPECT_EQ(r.transactions.front().date, "2025-01-31") << text;
        EXPECT_EQ(r.transactions.front().amount, c.last) << text;
    }
}

TEST(ParseCsvDate, FormsOfBankFilesOnTheCalendar) {
    for (const auto& c : test::kDateCases) {
        // YYYY/MM/DD counts only where a whole file writes its dates so.
        const std::string_view t = text::trim(c.text);
        // Byte 4 follows a four-digit year: it is '/' in 2024/03/15 but '3' in 15/03/2024. The
        // index is taken after trimming, as leading spaces would shift it, and the size check
        // keeps short texts from being read past their end.
        const bool yearSlashed = t.size() >= 5 && t[4] == '/';
        if (yearSlashed) {
            // The expected value in the table is passed over here, because a single cell gives no
            // sign of how the rest of its file writes dates.
            EXPECT_EQ(parseCsvDate(c.text), std::nullopt) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(parseCsvDate(c.text), c.bank) << '"' << c.text << '"';
        }
    }
}

TEST(SplitCsvLine, QuotesAndSeparators) {
    using Fields = std::vector<std::string>;
    struct Case {
        const char* line;
        char separator;
        Fields expected;
    };
    // An unquoted -123,50 is two fields when the comma separates and one when the semicolon does.
    // A doubled quote inside quotes gives one quote, and text after a closing quote joins the same
    // field, so "x;y"z becomes x;yz. A trailing separator adds an empty last field, and an empty
    // line is one empty field rather than none.
    const Case cases[] = {
        {"2024-03-15,\"ICA, Maxi\",-123,50", ',', {"2024-03-15", "ICA, Maxi", "-123", "50"}},
        {"2024-03-15;\"ICA, Maxi\";-123,50", ';', {"2024-03-15", "ICA, Maxi", "-123,50"}},
        {"a;\"say \"\"hi\"\"\";c", ';', {"a", "say \"hi\"", "c"}},
        {"a;b;", ';', {"a", "b", ""}},
        {"", ';', {""}},
        {"\"x;y\"z;w", ';', {"x;yz", "w"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitCsvLine(c.line, c.separator), c.expected) << c.line;
    }
}

TEST(ParseBankCsv, SebExportFindsColumnsBySeparatorAndName) {
    // Verifikationsnummer and Saldo also hold plain numbers, so the amount column can't be told by
    // the look of its cells; the header names have to decide.
    const auto result = parseBankCsv(
        "Bokföringsdatum;Valutadatum;Verifikationsnummer;Text;Belopp;Saldo\r\n"
        "2024-03-14;2024-03-14;5484;ICA MAXI;-1 234,50;10 000\r\n"
        "2024-03-15;2024-03-15;5485;Lön;25 000,00;35 000\r\n");
    EXPECT_TRUE(result.errors.empty());
    ASSERT_EQ(result.transactions.size(), 2u);
    // The file lists 14 March first, and the result turns the two rows round.
    EXPECT_EQ(result.transactions[0], (ParsedRow{"2024-03-15", 25000, "Lön"}));
    EXPECT_EQ(result.transactions[1], (ParsedRow{"2024-03-14", -1234.5, "ICA MAXI"}));
}

// An amount with a decimal comma that lacks its quotes splits into two fields
// of a comma-separated row; reading the first would cut -123,50 to -123.
TEST(ParseBankCsv, ARowWithMoreFieldsThanItsHeaderIsRefused) {
    struct Case {
        const char* text;
        std::vector<ParsedRow> rows;
        std::vector<std::string> errors;
    };
    // Rows count from 1 with the header included, so the first data row is "Rad 2". In the refused
    // row the comma in -123,50 makes a fourth field with text in it against three headers; the row
    // "-5,," has five fields, but the extra two are empty.
    const Case cases[] = {
        {"Datum,Beskrivning,Belopp\n2024-03-15,\"ICA, Maxi\",-123,50\n",
         {},
         {"Rad 2: Fler fält än rubrikraden (4 mot 3); ett värde med \",\" behöver citattecken"}},
        {"Datum,Beskrivning,Belopp\n2024-03-15,\"ICA, Maxi\",\"-123,50\"\n",
         {{"2024-03-15", -123.5, "ICA, Maxi"}},
         {}},
        {"Datum;Beskrivning;Belopp\n2024-03-15;\"ICA, Maxi\";-123,50\n",
         {{"2024-03-15", -123.5, "ICA, Maxi"}},
         {}},
        // Empty fields past the header (a trailing separator) change nothing.
        {"Datum,Beskrivning,Belopp\n2024-03-15,ICA,-5,,\n", {{"2024-03-15", -5, "ICA"}}, {}},
    };
    for (const auto& c : cases) {
        const auto r = parseBankCsv(c.text);
        EXPECT_EQ(r.transactions, c.rows) << c.text;
        EXPECT_EQ(r.errors, c.errors) << c.text;
    }
}

TEST(ParseBankCsv, FileLevelErrors) {
    struct Case {
        const char* text;
        std::vector<std::string> errors;
    };
    // A header with no line end counts as an empty file, while the same header with one is a valid
    // file without rows and gives no error. A missing column ends the parse with a single message:
    // "Bokföringsdag;Summan;X" lacks both amount and text, and the amount is the one reported.
    const Case cases[] = {
        {"Datum;Text;Belopp", {"CSV-filen verkar vara tom eller saknar data"}},
        {"", {"CSV-filen verkar vara tom eller saknar data"}},
        {"Datum;Text;Belopp\n", {}},
        {"Datum;Text;Belopp\r\n\r\n   \n", {}},
        {"Text;Summa\n1;2", {"Kunde inte hitta datumkolumn i CSV-filen"}},
        {"Date;Mottagare\n1;2", {"Kunde inte hitta beloppskolumn i CSV-filen"}},
        {"Datum;Amount\n1;2", {"Kunde inte hitta textkolumn i CSV-filen"}},
        // "Summa" only counts as a whole field; the date check comes first.
        {"Bokföringsdag;Summan;X\n1;2;3", {"Kunde inte hitta beloppskolumn i CSV-filen"}},
    };
    for (const auto& c : cases) {
        const auto r = parseBankCsv(c.text);
        EXPECT_EQ(r.errors, c.errors) << c.text;
        EXPECT_TRUE(r.transactions.empty()) << c.text;
    }
}

TEST(ParseBankCsv, RowWarningsCountHeaderAndEmptyLines) {
    // The byte order mark stands in a literal of its own because D and A are hex digits: joined to
    // DATUM, the escape \xBF would swallow them.
    const auto r = parseBankCsv(
        "\xEF\xBB\xBF"
        "DATUM;BELOPP;TEXT\r"  // BOM, upper case, CR line ends
        "2024-01-02;10;A\r"    // row 2
        "\r"                   // row 3, empty
        "2024-01-03;20\r"      // row 4
        "2024-1-3;20;B\r"      // row 5
        "2024-01-04; kr ;C\r"  // row 6
        "2024-01-01;5;D\r"     // row 7
        "2024-01-02;7;E");     // row 8
    // Row 3 is empty and gives no message, yet it is counted, so the short row is number 4. The
    // refused amount is quoted after trimming, as "kr" without its spaces.
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Rad 4: För få kolumner",
                            "Rad 5: Ogiltigt datumformat \"2024-1-3\"",
                            "Rad 6: Ogiltigt belopp \"kr\"",
                        }));
    ASSERT_EQ(r.transactions.size(), 3u);
    // Newest first; the two rows of 2 January keep the file's order.
    EXPECT_EQ(r.transactions[0].description, "A");
    EXPECT_EQ(r.transactions[1].description, "E");
    EXPECT_EQ(r.transactions[2].description, "D");
}

// A quoted field may hold a line break (RFC 4180, and the balance import reads
// it so): the row goes on over the next line and counts by its first.
TEST(ParseBankCsv, AQuotedLineBreakStaysInsideItsRow) {
    const auto r = parseBankCsv(
        "Datum,Beskrivning,Belopp\r\n"
        "2024-03-15,\"ICA\r\nMaxi\",-5\r\n"                    // rows 2-3
        "2024-03-16,\"Swish \"\"Anna\"\"\nhyra\",\"-6,50\"\n"  // rows 4-5
        "2024-13-01,Fel,1\n"                                   // row 6
        "2024-03-17,\"Sista\",-7");                            // row 7
    EXPECT_EQ(r.errors, (std::vector<std::string>{"Rad 6: Ogiltigt datumformat \"2024-13-01\""}));
    // Breaks are kept as they were written, \r\n in one text and a lone \n in the other.
    EXPECT_EQ(r.transactions, (std::vector<ParsedRow>{{"2024-03-17", -7, "Sista"},
                                                      {"2024-03-16", -6.5, "Swish \"Anna\"\nhyra"},
                                                      {"2024-03-15", -5, "ICA\r\nMaxi"}}));
}

Transaction tx(std::string date, double amount, std::string description, std::string account) {
    Transaction t;
    // Has to come before the moves below, which leave date and description with unspecified
    // content. Equal text and date give equal ids.
    t.id = description + date;
    t.date = std::move(date);
    t.amount = amount;
    t.description = std::move(description);
    t.accountId = std::move(account);
    return t;
}

TEST(FindDuplicates, ExactDateAmountAndTextInAnyAccount) {
    const std::vector<Transaction> existing = {tx("2024-03-15", -123.5, "ICA", "other")};
    const std::vector<Transaction> candidates = {
        tx("2024-03-15", -123.5, "ICA", "mine"),   // duplicate of another account's row
        tx("2024-03-15", -123.5, "ICA ", "mine"),  // text differs
        tx("2024-03-15", -123.0, "ICA", "mine"),   // amount differs
        tx("2024-03-16", -123.5, "ICA", "mine"),   // date differs
        tx("2024-03-15", -123.5, "ICA", "mine"),   // a second copy in the paste also matches
    };
    // The result holds candidates, not stored rows. One stored row matches both copies, since a
    // match does not use it up.
    const auto dups = findDuplicates(candidates, existing);
    ASSERT_EQ(dups.size(), 2u);
    EXPECT_EQ(dups[0].description, "ICA");
    // With nothing stored there are no duplicates, even though two candidates are identical to
    // each other.
    EXPECT_TRUE(findDuplicates(candidates, {}).empty());
}

TEST(ToTransactions, FreshIdsAndTheAccount) {
    const auto list = toTransactions({{"2024-03-15", -1, "A"}, {"2024-03-14", 2, "B"}}, "acc");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id.size(), 36u);
    // An id has the 8-4-4-4-12 form of a UUID, 36 characters with its hyphens. Index 14 opens the
    // third group and holds the version, 4 for random ids.
    EXPECT_EQ(list[0].id[14], '4');
    EXPECT_NE(list[0].id, list[1].id);
    EXPECT_EQ(list[1].accountId, "acc");
    EXPECT_EQ(list[1].amount, 2);
    EXPECT_FALSE(list[1].categoryId);
    EXPECT_FALSE(list[1].isTransfer);
}

TEST(StatementPreview, StepsAndMessages) {
    // Counts how often the preview asks for the stored transactions, which it should do just when
    // there are rows to compare.
    int loads = 0;
    auto none = [&] {
        ++loads;
        return std::vector<Transaction>{};
    };
    EXPECT_EQ(buildImportPreview("  \n", "acc", none).messages,
              std::vector<std::string>{"Klistra in CSV-data först"});
    // This paste has no rows either, but the missing account is reported, so the account is
    // checked before the text is parsed.
    EXPECT_EQ(buildImportPreview("Datum;Text;Belopp\n", "", none).messages,
              std::vector<std::string>{"Välj eller skapa ett konto först"});
    EXPECT_EQ(buildImportPreview("Datum;Text;Belopp", "acc", none).messages,
              std::vector<std::string>{"CSV-filen verkar vara tom eller saknar data"});
    const auto empty = buildImportPreview("Datum;Text;Belopp\n\n", "acc", none);
    EXPECT_EQ(empty.messages, std::vector<std::string>{"Inga transaktioner hittades i CSV-datan"});
    // No count at all, as opposed to 0, because the search for duplicates did not run.
    EXPECT_FALSE(empty.duplicateCount);
    EXPECT_EQ(loads, 0);

    std::string paste =
        "Datum;Text;Belopp\n2024-03-15;ICA;-10\n2024-03-15;ICA;-10\n"
        "2024-03-16;Lön;100\nbad;x;1\n";
    // The paste now has 28 data rows. One has a bad date and one is already stored, which leaves
    // 26.
    for (int i = 0; i < 24; ++i) paste += "2024-02-01;Rad " + std::to_string(i) + ";-1\n";
    const auto preview = buildImportPreview(paste, "acc", [] {
        return std::vector<Transaction>{tx("2024-03-16", 100, "Lön", "other")};
    });
    // Only Lön is stored already. The two equal ICA rows of the paste do not count against each
    // other, and both stay.
    EXPECT_EQ(preview.duplicateCount, 1);
    EXPECT_EQ(preview.rows.size(), 26u);
    EXPECT_EQ(preview.messages, std::vector<std::string>{"Rad 5: Ogiltigt datumformat \"bad\""});
    // The one income, Lön, was dropped as a duplicate, so the remaining 2 ICA rows and 24 numbered
    // rows are all expenses.
    EXPECT_EQ(importSummaryText(preview),
              "26 transaktioner att importera (0 inkomster,26 utgifter)");
    EXPECT_EQ(importButtonText(preview.rows.size()), "Importera (26)");
    EXPECT_EQ(importButtonText(0), "Importera");
    // The preview shows 20 rows: 25 leaves 5 to mention, and exactly 20 leaves nothing to say.
    EXPECT_EQ(previewOverflowText(25), "... och 5 till");
    EXPECT_EQ(previewOverflowText(20), std::nullopt);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
