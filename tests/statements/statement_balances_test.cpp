/*
 * Checks the way from a bank's exported file to the balance at the end of each booking day. Text
 * is opened and read into a StatementReading, from which statementBalances works out the closing
 * balances, the period and the gaps where the figures do not add up. Fixed layouts cover how the
 * files differ in columns, number formats and row order; generated statements then check that the
 * row order does not matter. The last tests cover what is built on this: the balance on a given
 * day, the warning about gaps, the import preview and the list of accounts. Balances are whole öre
 * throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "statements/bank_statement.h"
#include "statements/statement_balances.h"
#include "statements/statement_file.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using Days = std::vector<DayBalance>;
using Gaps = std::vector<BalanceGap>;

// The Windows-1252 bytes of UTF-8 fixture text (only the letters used here).
std::string cp1252(std::string s) {
    // The keys are strings because each letter takes two bytes in UTF-8 and the dash three, while
    // each replacement is a single byte.
    const std::pair<std::string, std::string> map[] = {
        {"ö", "\xF6"}, {"Ö", "\xD6"}, {"ä", "\xE4"}, {"Ä", "\xC4"}, {"å", "\xE5"}, {"Å", "\xC5"},
        {"–", "\x96"},
    };
    for (const auto& [from, to] : map) {
        // Searches from the start after every replacement. The loop ends because each one makes
        // the string shorter.
        for (size_t p; (p = s.find(from)) != s.npos;) s.replace(p, from.size(), to);
    }
    return s;
}

// A file that cannot be opened fails the test but gives an empty reading, so the list of cases can
// still be built and the other layouts are checked.
StatementReading readFile(const std::string& bytes) {
    auto content = openStatement(bytes);
    EXPECT_TRUE(content.ok()) << content.error();
    return content ? readStatement(*content) : StatementReading{};
}

// The line number is given by the caller and not counted, so a table can leave out lines, as the
// workbook below does between 1, 7 and 9.
CellRow cells(int line, std::vector<std::string> values) { return {line, std::move(values)}; }

// One file layout with everything expected of it. The reading is made while the list is built,
// outside the SCOPED_TRACE of the test, so a failure to open a file is reported without the
// layout's name.
struct LayoutCase {
    const char* layout;
    StatementReading reading;
    BalanceSource source;
    // In ascending order whatever the order of the rows, with one entry per day that has a closing
    // balance.
    Days days;
    Gaps gaps;
    // The period comes from the bookings and is expected also where the file states no balance and
    // days is empty.
    const char* firstDay;
    const char* lastDay;
};

// The first case is also used on its own by the test of balanceOn, which relies on its dates and
// amounts; put new cases after it.
std::vector<LayoutCase> layoutCases() {
    std::vector<LayoutCase> cases;
    // Newest first; of the two bookings on 3 October the first listed is the
    // later one, so the day closes with its balance, not with the last row's.
    cases.push_back({"Nordea private",
                     readFile("\xEF\xBB\xBF"
                              "Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n"
                              "2025/10/03;-245,90;1234 56 78901;;;Kortköp 251001 ICA;10254,10;SEK;\n"
                              "2025/10/03;-100,00;1234 56 78901;;;Swish Anna;10500,00;SEK;\n"
                              "2025/10/01;25000,00;;1234 56 78901;;Lön;10600,00;SEK;\n"
                              "2025/09/30;-1079,40;1234 56 78901;;;Hyra;-14400,00;SEK;"),
                     BalanceSource::Running,
                     {{"2025-09-30", -1440000}, {"2025-10-01", 1060000}, {"2025-10-03", 1025410}},
                     {},
                     "2025-09-30",
                     "2025-10-03"});
    // Here the point is the decimal sign although three digits follow it: 8500.000 less 450.980 is
    // 8049.020, or 804902 öre. The next layout writes thousands the same way, so one value alone
    // cannot settle which is meant.
    cases.push_back({"SEB, three decimals",
                     readFile("\xEF\xBB\xBF"
                              "Bokföringsdatum;Valutadatum;Verifikationsnummer;Text;Belopp;Saldo\n"
                              "2025-09-15;2025-09-15;5484381424;ICA /25-09-14;-450.980;8049.020\n"
                              "2025-09-15;2025-09-15;5484381423;SL;-500.000;8500.000\n"
                              "2025-09-12;2025-09-12;5484381422;LÖN;9000.000;9000.000\n"),
                     BalanceSource::Running,
                     {{"2025-09-12", 900000}, {"2025-09-15", 804902}},
                     {},
                     "2025-09-12",
                     "2025-09-15"});
    // "1.250" is a thousand and more, as the rest of the column writes.
    cases.push_back({"point thousands, whole kronor",
                     readFile("Datum;Text;Belopp;Saldo\n"
                              "2025-09-02;Lön;1.000.000;1.001.250\n"
                              "2025-09-01;Hyra;-250;1.250\n"),
                     BalanceSource::Running,
                     {{"2025-09-01", 125000}, {"2025-09-02", 100125000}},
                     {},
                     "2025-09-01",
                     "2025-09-02"});
    // The unit stands inside the field and a space groups the thousands. On 18 September the
    // salary gives 14 000,00 and the purchase listed above it brings that to 12 920,60, which is
    // the day's closing balance.
    cases.push_back({"ICA Banken, amounts in kr",
                     readFile("\xEF\xBB\xBF"
                              "Datum;Text;Typ;Budgetgrupp;Belopp;Saldo\n"
                              "2025-09-20;Hyra;E-faktura;Boende;-8 000,00 kr;4 920,60 kr\n"
                              "2025-09-18;ICA Maxi;Korttransaktion;Mat;-1 079,40 kr;12 920,60 kr\n"
                              "2025-09-18;Lön;Insättning;Lön;14 000,00 kr;14 000,00 kr\n"),
                     BalanceSource::Running,
                     {{"2025-09-18", 1292060}, {"2025-09-20", 492060}},
                     {},
                     "2025-09-18",
                     "2025-09-20"});
    // Commas separate the fields, so amounts use a decimal point. Of the three date columns the
    // booking day counts: the first row was made on 24 September but belongs to the 25th. The line
    // before the header must be passed over, and the text is turned into single-byte letters first
    // so that the decoding is tested too.
    cases.push_back(
        {"Swedbank private, Windows-1252 with a preamble",
         readFile(cp1252(
             "* Transaktioner Period 2025-09-01–2025-09-30 Skapad 2025-10-01 08:12 CEST\r\n"
             "Radnummer,Clearingnummer,Kontonummer,Produkt,Valuta,Bokföringsdag,Transaktionsdag,"
             "Valutadag,Referens,Beskrivning,Belopp,Bokfört saldo\r\n"
             "1,8327,9123456789,\"Privatkonto\",\"SEK\",2025-09-25,2025-09-24,2025-09-25,"
             "\"ICA NÄRA\",\"Kortköp/uttag\",-245.90,17254.10\r\n"
             "2,8327,9123456789,\"Privatkonto\",\"SEK\",2025-09-25,2025-09-25,2025-09-25,"
             "\"Anna Åberg\",\"Swish\",-500.00,17500.00\r\n"
             "3,8327,9123456789,\"Privatkonto\",\"SEK\",2025-09-02,2025-09-02,2025-09-02,"
             "\"LÖN\",\"Överföring\",18000.00,18000.00\r\n")),
         BalanceSource::Running,
         {{"2025-09-02", 1800000}, {"2025-09-25", 1725410}},
         {},
         "2025-09-02",
         "2025-09-25"});
    // No header: the balance is the last field; a reservation ("-" for its
    // balance) neither sets a balance nor counts.
    cases.push_back({"savings bank without a header, with a reservation",
                     readFile("ICA NÄRA 123;2025-09-14;2025-09-14;-245,90;4 754,10\n"
                              "Reservation Kortköp SL;2025-09-14;2025-09-14;-39,00;-\n"
                              "SWISH ANNA;2025-09-14;2025-09-14;-1 000,00;5 000,00\n"
                              "LÖN;2025-09-10;2025-09-10;6 000,00;6 000,00\n"
                              "HYRA;2025-09-01;2025-09-01;-3 000,00;0,00\n"),
                     BalanceSource::Running,
                     {{"2025-09-01", 0}, {"2025-09-10", 600000}, {"2025-09-14", 475410}},
                     {},
                     "2025-09-01",
                     "2025-09-14"});
    // A booked fee without a balance counts towards the next balance; booked
    // last on its day, the day closes with it taken off.
    cases.push_back(
        {"Nordea business, a fee row without a balance",
         readFile("Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Meddelande;"
                  "Egna anteckningar;Saldo;Valuta\n"
                  "2022-03-16;100,00;;;Kund AB;Kund AB;;;9 480,35;SEK\n"
                  "2022-03-15;-200,00;;;AVGIFTER NORDEA;AVGIFTER NORDEA;;;;SEK\n"
                  "2022-03-15;-419,65;;5555-1234;Telia;Telia;;;9 580,35;SEK\n"
                  "2022-03-14;10 000,00;;;Kund AB;Kund AB;;;10 000,00;SEK\n"),
         BalanceSource::Running,
         {{"2022-03-14", 1000000}, {"2022-03-15", 938035}, {"2022-03-16", 948035}},
         {},
         "2022-03-14",
         "2022-03-16"});
    // Oldest first by the day a row started; the balance follows the fee and
    // the completed day; a pending row has none. On 3 September the hotel
    // started first but was booked last.
    cases.push_back(
        {"app with English headers",
         readFile("Type,Product,Started Date,Completed Date,Description,Amount,Fee,Currency,"
                  "State,Balance\n"
                  "TOPUP,Current,2025-09-01 08:00:00,2025-09-01 08:00:05,Top-up,500.00,0.00,SEK,"
                  "COMPLETED,500.00\n"
                  "CARD_PAYMENT,Current,2025-09-01 12:00:00,2025-09-02 09:00:00,Pressbyrån,-45.00,"
                  "0.00,SEK,COMPLETED,455.00\n"
                  "CARD_PAYMENT,Current,2025-09-02 10:00:00,,Espresso House,-39.00,0.00,SEK,"
                  "PENDING,\n"
                  "EXCHANGE,Current,2025-09-02 11:00:00,2025-09-02 11:00:01,To EUR,-100.00,1.00,"
                  "SEK,COMPLETED,354.00\n"
                  "CARD_PAYMENT,Current,2025-09-03 08:00:00,2025-09-03 18:00:00,Hotell,-200.00,"
                  "0.00,SEK,COMPLETED,144.00\n"
                  "CARD_PAYMENT,Current,2025-09-03 09:00:00,2025-09-03 09:30:00,Kaffe,-10.00,0.00,"
                  "SEK,COMPLETED,344.00\n"),
         BalanceSource::Running,
         {{"2025-09-01", 50000}, {"2025-09-02", 35400}, {"2025-09-03", 14400}},
         {},
         "2025-09-01",
         "2025-09-03"});
    // Built as table rows because a workbook has no text to split. The first date column decides
    // the day, so the purchase of the 28th closes the 29th. The amount -1079.4000000000001 is the
    // kind of rounding remainder a workbook can store for -1079.4.
    cases.push_back({"Handelsbanken workbook",
                     readStatementTable({
                         cells(1, {"Handelsbanken"}),
                         cells(7, {"Period: 2025-09-01 - 2025-09-30"}),
                         cells(9, {"Reskontradatum", "Transaktionsdatum", "Text", "Belopp", "Saldo"}),
                         cells(10, {"2025-09-29", "2025-09-28", "ICA", "-245.9", "12345.67"}),
                         cells(11, {"2025-09-25", "2025-09-25", "LÖN", "25000", "12591.57"}),
                         cells(12, {"2025-09-20", "2025-09-20", "SL", "-1079.4000000000001",
                                    "-12408.43"}),
                     }),
                     BalanceSource::Running,
                     {{"2025-09-20", -1240843}, {"2025-09-25", 1259157}, {"2025-09-29", 1234567}},
                     {},
                     "2025-09-20",
                     "2025-09-29"});
    // The block's Saldo, never what can be spent, is the balance after the
    // newest booking; earlier days follow from the amounts.
    cases.push_back(
        {"Länsförsäkringar, a stated balance",
         readFile("\"Kontonummer\";\"Kontonamn\";\"\";\"Saldo\";\"Tillgängligt belopp\"\n"
                  "\"90251234567\";\"Privatkonto\";\"\";\"12 504,10\";\"12 004,10\"\n"
                  "\n"
                  "\"Bokföringsdatum\";\"Transaktionsdatum\";\"Transaktionstyp\";\"Meddelande\";"
                  "\"Belopp\"\n"
                  "\"2025-09-30\";\"2025-09-29\";\"Kortköp\";\"ICA\";\"-245,90\"\n"
                  "\"2025-09-30\";\"2025-09-30\";\"Swish\";\"Anna\";\"-250,00\"\n"
                  "\"2025-09-25\";\"2025-09-25\";\"Insättning\";\"Lön\";\"25 000,00\"\n"),
         BalanceSource::Stated,
         {{"2025-09-25", 1300000}, {"2025-09-30", 1250410}},
         {},
         "2025-09-25",
         "2025-09-30"});
    // Cut between 12 and 14 September: both sides keep the bank's figures.
    cases.push_back({"a cut file",
                     readFile("Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n"
                              "2025/09/14;-245,90;;;;ICA;4754,10;SEK;\n"
                              "2025/09/12;-1000,00;;;;Swish;3750,00;SEK;\n"
                              "2025/09/10;4750,00;;;;Lön;4750,00;SEK;\n"),
                     BalanceSource::Running,
                     {{"2025-09-10", 475000}, {"2025-09-12", 375000}, {"2025-09-14", 475410}},
                     {{"2025-09-12", "2025-09-14", 125000}},
                     "2025-09-10",
                     "2025-09-14"});
    // Without a balance column there is nothing to close a day with and nothing to compare, so
    // days and gaps are empty. Amounts alone must not be added up into a balance.
    cases.push_back({"card file without a balance",
                     readFile("Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Valuta;\n"
                              "2025/09/14;-245,90;;;;ICA;SEK;\n"
                              "2025/09/12;-100,00;;;;SL;SEK;\n"),
                     BalanceSource::None,
                     {},
                     {},
                     "2025-09-12",
                     "2025-09-14"});
    // Several columns hold numbers, such as Kurs, Belopp and Resultat, but none is a balance, and
    // none may be taken for one.
    cases.push_back({"Avanza transactions",
                     readFile("Datum;Konto;Typ av transaktion;Värdepapper/beskrivning;Antal;Kurs;"
                              "Belopp;Transaktionsvaluta;Courtage (SEK);Valutakurs;"
                              "Instrumentvaluta;ISIN;Resultat\n"
                              "2025-09-15;ISK;Köp;Fond A;10;5440;-54400;SEK;0;;SEK;SE0000000001;\n"
                              "2025-09-01;ISK;Insättning;;;;54447,41;SEK;;;;;\n"),
                     BalanceSource::None,
                     {},
                     {},
                     "2025-09-01",
                     "2025-09-15"});
    return cases;
}

// Runs each layout through statementBalances and compares the whole result, so a gap reported in a
// complete file fails as surely as a wrong balance.
TEST(StatementBalances, EveryLayoutClosesEachBookingDayWithTheBanksFigure) {
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.layout);
        const StatementBalances balances = statementBalances(c.reading);
        // Compared by name so that a failure prints words; the std::string on one side makes it a
        // comparison of text.
        EXPECT_EQ(balanceSourceName(balances.source), std::string(balanceSourceName(c.source)));
        EXPECT_EQ(balances.days, c.days);
        EXPECT_EQ(balances.gaps, c.gaps);
        EXPECT_EQ(balances.firstDay, c.firstDay);
        EXPECT_EQ(balances.lastDay, c.lastDay);
    }
}

// Uses the first layout, which closes on 30 September, 1 October and 3 October.
TEST(StatementBalances, BalanceOnADayIsTheLastClosingBeforeIt) {
    const StatementBalances balances = statementBalances(layoutCases().front().reading);
    // The day before the first closing has no known balance, which is not the same as zero.
    EXPECT_EQ(balanceOn(balances, "2025-09-29"), std::nullopt);
    EXPECT_EQ(balanceOn(balances, "2025-09-30"), -1440000);
    // No booking on 2 October, so the closing of the 1st still holds.
    EXPECT_EQ(balanceOn(balances, "2025-10-02"), 1060000);
    // The last closing holds for any later day; balanceOn does not stop at the file's last day, so
    // a caller that cares about the period must check it.
    EXPECT_EQ(balanceOn(balances, "2025-12-31"), 1025410);
}

// "12,34" for 1234 öre, as a bank writes it.
std::string kronor(std::int64_t ore) {
    // The sign is taken off before dividing: -45 / 100 is 0 in whole numbers and would lose the
    // minus, while this gives "-0,45".
    const std::int64_t magnitude = ore < 0 ? -ore : ore;
    const std::int64_t cents = magnitude % 100;
    // Pads the öre to two digits, so 1205 becomes "12,05" and not "12,5".
    return (ore < 0 ? "-" : "") + std::to_string(magnitude / 100) + "," + (cents < 10 ? "0" : "") +
           std::to_string(cents);
}

// Any valid running balance gives each day the balance after its last
// booking, whether the rows are listed newest or oldest first, with several
// bookings a day, with fee rows that state no balance (but never first), and
// in a file of one day (where only the chain tells the order).
TEST(StatementBalances, ClosingBalancesDoNotDependOnTheFilesOrder) {
    // A fixed seed makes a failing round come back on the next run. The numbers are cut down with
    // % because the standard library's distributions may give different values on different
    // platforms.
    std::mt19937 rng(2025);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        struct Booking {
            std::string date;
            std::int64_t amount;
            // Empty for a row that states no balance; its amount still counts.
            std::optional<std::int64_t> balance;
        };
        std::vector<Booking> bookings;
        Days expected;
        // From -500000 to 1499999 öre, so accounts also start overdrawn. The cast comes first
        // because the generator's numbers are unsigned and the subtraction would otherwise wrap
        // around.
        std::int64_t balance = static_cast<std::int64_t>(rng() % 2000000) - 500000;
        // One to six days, so the date built below never leaves the month.
        const int days = 1 + static_cast<int>(rng() % 6);
        for (int d = 0; d < days; ++d) {
            const std::string date = "2025-09-" + std::string(d < 9 ? "0" : "") + std::to_string(d + 1);
            const int count = 1 + static_cast<int>(rng() % 4);
            for (int k = 0; k < count; ++k) {
                std::int64_t amount = static_cast<std::int64_t>(rng() % 2000000) - 1000000;
                // Zero is in the range drawn; replacing it makes sure that every booking moves the
                // balance.
                if (amount == 0) amount = 1;
                // Runs on over rows that will not state a balance, so the expected closing is
                // right even when the day's last row is one of those.
                balance += amount;
                // In a file of one day a row without a balance could be
                // booked first or last: nothing in the file says which.
                const bool stated = bookings.empty() || days == 1 || rng() % 6 != 0;
                // The very first booking always states its balance, which gives the amounts after
                // it something to count from. In files of several days about one later row in six
                // states none.
                bookings.push_back({date, amount, stated ? std::optional(balance) : std::nullopt});
            }
            // Added after the day's last booking, so expected holds one closing per day, oldest
            // first.
            expected.push_back({date, balance});
        }
        // The same bookings are written out both ways and must give the same days.
        for (const bool newestFirst : {true, false}) {
            SCOPED_TRACE(newestFirst ? "newest first" : "oldest first");
            std::vector<Booking> listed = bookings;
            if (newestFirst) std::reverse(listed.begin(), listed.end());
            std::string text = "Datum;Text;Belopp;Saldo\n";
            for (const Booking& b : listed) {
                // A missing balance is written as an empty field, so the row keeps its four
                // columns.
                text += b.date + ";Köp;" + kronor(b.amount) + ";" +
                        (b.balance ? kronor(*b.balance) : "") + "\n";
            }
            // The text is already UTF-8, so it goes straight to the reader without openStatement.
            const StatementBalances balances = statementBalances(readStatementText(text));
            EXPECT_EQ(balances.days, expected) << text;
            // A row without a balance must not look like a gap: its amount is part of the step to
            // the next stated balance.
            EXPECT_EQ(balances.gaps, Gaps{}) << text;
        }
    }
}

// However many gaps there are, the text describes the first one and otherwise gives only their
// number.
TEST(StatementBalances, OneWarningLineNamesTheGaps) {
    // No gaps give no text at all, not an empty one.
    EXPECT_EQ(balanceGapsText({}), std::nullopt);
    EXPECT_EQ(balanceGapsText({{"2025-09-12", "2025-09-14", 125000}}),
              "Saldot går inte ihop mellan 2025-09-12 och 2025-09-14: 1\u00A0250,00\u00A0kr saknas. "
              "Kontrollera att hela perioden är exporterad.");
    // Three gaps give "3 ställen" with the dates and amount of the first. The missing amount can
    // be negative and is then written with U+2212, not a hyphen. The second gap begins and ends on
    // the same day.
    EXPECT_EQ(balanceGapsText({{"2025-09-12", "2025-09-14", -4590},
                               {"2025-09-20", "2025-09-20", 100},
                               {"2025-09-25", "2025-09-28", 100}}),
              "Saldot går inte ihop på 3 ställen, första gången mellan 2025-09-12 och 2025-09-14: "
              "\u221245,90\u00A0kr saknas. Kontrollera att hela perioden är exporterad.");
}

// The cut file still previews every row; the warning comes after the
// reader's own.
TEST(StatementBalances, ThePreviewWarnsOfAGapAndStillImports) {
    // Before the booking of 14 September the balance was 4754,10 + 245,90 = 5000,00, but the 12th
    // closed at 3750,00, so 1250,00 is missing. The reservation between them does not count; with
    // its -39,00 the sum would be 1289,00.
    const StatementReading reading =
        readStatementText("Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n"
                          "2025/09/14;-245,90;;;;ICA;4754,10;SEK;\n"
                          "2025/09/13;-39,00;;;;Reservation SL;-;SEK;\n"
                          "2025/09/12;-1000,00;;;;Swish;3750,00;SEK;\n");
    // The callback supplies an empty list of transactions, so no row can be matched with an
    // earlier one.
    const StatementPreview preview =
        buildImportPreview(reading, "acc", [] { return std::vector<Transaction>{}; });
    // The two booked rows; the reservation is left out, and the gap removes nothing.
    EXPECT_EQ(preview.rows.size(), 2u);
    EXPECT_EQ(preview.messages,
              (std::vector<std::string>{
                  "1 reserverad rad togs inte med",
                  "Saldot går inte ihop mellan 2025-09-12 och 2025-09-14: 1\u00A0250,00\u00A0kr "
                  "saknas. Kontrollera att hela perioden är exporterad."}));
}

// Covers which files give a list of accounts and which give none. An account needs a balance
// column of its own, and a statement's booking rows must not be taken for accounts.
TEST(AccountOverview, ListsTheAccountsOfABlockOrAnOverviewFile) {
    const auto overview = [](const std::string& bytes) {
        auto content = openStatement(bytes);
        // Needed because a file that fails to open gives an empty list, which is just what the
        // last two checks expect; without this they would pass for the wrong reason.
        EXPECT_TRUE(content.ok());
        return content ? accountOverview(*content).accounts : std::vector<OverviewAccount>{};
    };
    using Accounts = std::vector<OverviewAccount>;
    // Länsförsäkringar's statement: one account, its Saldo (not what can be spent).
    EXPECT_EQ(overview("\"Kontonummer\";\"Kontonamn\";\"\";\"Saldo\";\"Tillgängligt belopp\"\n"
                       "\"90251234567\";\"Privatkonto\";\"\";\"12 504,10\";\"12 004,10\"\n"
                       "\n"
                       "\"Bokföringsdatum\";\"Transaktionsdatum\";\"Transaktionstyp\";"
                       "\"Meddelande\";\"Belopp\"\n"
                       "\"2025-09-30\";\"2025-09-29\";\"Kortköp\";\"ICA\";\"-245,90\"\n"),
              (Accounts{{"90251234567", "Privatkonto", 1250410}}));
    // An overview file in Windows-1252, comma-separated, names in any case.
    EXPECT_EQ(overview(cp1252("KONTONAMN,Tillgängligt belopp,kontonummer,SALDO\r\n"
                              "Lönekonto,\"1 000,00\",9025 111,\"1 200,50\"\r\n"
                              "Sparkonto Ö,\"50 000,00\",9025 222,\"50 000,00\"\r\n"
                              "Kreditkonto,\"20 000,00\",9025 333,\"-5 000,00\"\r\n")),
              (Accounts{{"9025 111", "Lönekonto", 120050},
                        {"9025 222", "Sparkonto Ö", 5000000},
                        {"9025 333", "Kreditkonto", -500000}}));
    // A statement whose header names a Saldo and a Namn is no overview.
    EXPECT_EQ(overview("Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n"
                       "2025/09/14;-245,90;;;;ICA;4754,10;SEK;\n"),
              Accounts{});
    // Only what can be spent is no balance.
    EXPECT_EQ(overview("Kontonummer;Kontonamn;Tillgängligt belopp\n9025;Konto;100,00\n"),
              Accounts{});
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
