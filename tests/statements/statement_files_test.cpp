/*
 * Runs invented bank statements through the reading code and compares the results with values
 * written out by hand. Raw bytes take the full path: openStatement turns text, an HTML table or a
 * workbook into content, and readStatement finds the columns and gives transactions, warnings and
 * facts about the layout. Tests of the column rules start later, at readStatementText, with text
 * already decoded. Others call decodeStatementText or readFirstWorksheet directly, to pin down one
 * stage. Messages are compared word for word in Swedish, so a changed wording in the reader has to
 * be changed here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "statements/statement_file.h"
#include "statements/statement_reader.h"
#include "statements/workbook_readers.h"
#include "support/built_modules.h"
#include "support/temp_home.h"
#include "support/xlsx_writer.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using Rows = std::vector<ParsedRow>;
using Strings = std::vector<std::string>;

// The three bytes of a UTF-8 byte order mark. Fixtures put it before the header line, where it has
// to disappear in decoding: left in place it would become part of the first column name.
const std::string kBom = "\xEF\xBB\xBF";
// The refusal shared by decodeStatementText, readFirstWorksheet and openStatement. The HTML
// message below is separate because such a file is recognised for what it is and only then fails.
const std::string kNotReadable = "Filen är varken text eller en läsbar Excel-arbetsbok (.xlsx)";
const std::string kHtmlNotReadable =
    "Filen ser ut som en HTML-tabell (bankens äldre .xls) men kunde inte läsas";

// The Windows-1252 bytes of UTF-8 fixture text (only the letters used here).
std::string cp1252(std::string s) {
    // Each letter takes two bytes in UTF-8 and the dash three, against one byte in Windows-1252,
    // so "Lön" shrinks from four bytes to three. A character missing from this table would stay as
    // UTF-8 and leave the fixture in mixed encodings; add it here before using it in a fixture
    // that passes through cp1252.
    const std::pair<std::string, std::string> map[] = {
        {"ö", "\xF6"}, {"Ö", "\xD6"}, {"ä", "\xE4"}, {"Ä", "\xC4"},
        {"å", "\xE5"}, {"Å", "\xC5"}, {"–", "\x96"},
    };
    for (const auto& [from, to] : map) {
        // The search starts from the beginning after each replacement. It still ends, because no
        // replacement byte is the first byte of a sequence searched for, so every pass leaves one
        // match fewer.
        for (size_t p; (p = s.find(from)) != s.npos;) s.replace(p, from.size(), to);
    }
    return s;
}

// Eight rows stand above the header, the two empty ones included, which is the skipped count the
// fixture expects. The cells mix the ways a workbook can store a value: built-in and custom date
// formats, shared-style and inline text, and a number with a binary rounding tail,
// -1079.4000000000001, that must come out as -1079.4. In the first data row the two dates differ,
// and the expected one is the 29th, from Reskontradatum.
std::string handelsbanken() {
    using namespace test;
    return makeXlsx({
        {text("Handelsbanken")},
        {text("Kontoutdrag")},
        {text("Utskriven: 2025-10-01 08:12")},
        {},
        {text("Konto: 6000 123 456 789")},
        {text("Kontoform: Allkonto")},
        {text("Period: 2025-09-01 - 2025-09-30")},
        {},
        {text("Reskontradatum"), text("Transaktionsdatum"), text("Text"), text("Belopp"),
         text("Saldo")},
        {date("2025-09-29"), date("2025-09-28"), text("ICA NARA SODERMALM"), number("-245.9"),
         number("12345.67")},
        {customDate("2025-09-25"), customDate("2025-09-25"), inlineText("LÖN"), number("25000"),
         number("12591.57")},
        {date("2025-09-20"), date("2025-09-20"), text("SL ACCESS"), number("-1079.4000000000001"),
         number("-12408.43")},
    });
}

// Handelsbanken's older download: an HTML table named .xls, in Windows-1252,
// with its title rows in the same table.
std::string handelsbankenHtml() {
    // Text has to be cleaned the way a browser shows it. The line break and indent inside a cell
    // become one space and &Auml; a letter, giving "ICA NÄRA SÖDERMALM"; &amp; becomes a plain
    // ampersand. &nbsp; separates thousands, so "-1&nbsp;079,40" is read as -1079.4. The two empty
    // table rows count towards the eight skipped lines.
    return cp1252(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=windows-1252\"></head><body><table>\r\n"
        "<tr><td colspan=\"5\">Handelsbanken</td></tr>\r\n"
        "<tr><td colspan=\"5\">Kontoutdrag</td></tr>\r\n"
        "<tr><td colspan=\"5\">Utskriven: 2025-10-01 08:12</td></tr>\r\n"
        "<tr></tr>\r\n"
        "<tr><td>Konto:</td><td colspan=\"4\">6000 123 456 789</td></tr>\r\n"
        "<tr><td>Kontoform:</td><td colspan=\"4\">Allkonto</td></tr>\r\n"
        "<tr><td>Period:</td><td colspan=\"4\">2025-09-01 - 2025-09-30</td></tr>\r\n"
        "<tr></tr>\r\n"
        "<tr><th>Reskontradatum</th><th>Transaktionsdatum</th><th>Text</th><th>Belopp</th>"
        "<th>Saldo</th></tr>\r\n"
        "<tr><td>2025-09-29</td><td>2025-09-28</td><td>ICA N&Auml;RA\r\n  SÖDERMALM</td>"
        "<td>-245,90</td><td>12&nbsp;345,67</td></tr>\r\n"
        "<tr><td>2025-09-25</td><td>2025-09-25</td><td>LÖN</td><td>25&nbsp;000,00</td>"
        "<td>12&nbsp;591,57</td></tr>\r\n"
        "<tr><td>2025-09-20</td><td>2025-09-20</td><td>SL &amp; CO</td><td>-1&nbsp;079,40</td>"
        "<td>-12&nbsp;408,43</td></tr>\r\n"
        "</table></body></html>\r\n");
}

// One statement file and everything its reading should yield. The bytes are what a download would
// hold, before any decoding, so a fixture can be a zip or Windows-1252 as well as UTF-8.
struct Fixture {
    const char* layout;
    std::string bytes;
    // Empty where the layout is not recognised as a particular bank's; the rows must then be found
    // by the general column rules.
    std::string bank;
    // Lines or rows above the header, not counting the header itself.
    int skipped;
    bool slashed;
    // Expected order is newest first, also where the file runs the other way: the English app
    // export starts on 2025-09-01, yet its first expected row is 2025-09-06.
    Rows rows;
    Strings warnings;
};

// Invented rows in the layouts and with the bytes the banks really send.
std::vector<Fixture> fixtures() {
    // Rows are left out in two ways. A row that cannot be read is named by its line in the whole
    // file: with one preamble line and a header, the fourth data row is "Rad 6". Reserved,
    // pending, reverted, declined and failed rows are counted by kind instead. In the app export
    // the completed date wins over the started one, and the fee of 1.50 turns -45.00 into -46.5,
    // which agrees with the balance falling from 1000.00 to 953.50. Balances elsewhere should add
    // up too when a row is changed, since a headerless layout is recognised by them.
    return {
        {"Nordea private: BOM, LF, slashed dates, trailing ;, no final line end",
         kBom +
             "Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n"
             "2025/10/03;-245,90;;1234 56 78901;;Kortköp 251001 ICA NARA SODERMALM;10 254,10;SEK;\n"
             "2025/10/01;25 000,00;5050-1055;1234 56 78901;;Lön;10 500,00;SEK;\n"
             "2025/09/30;−1 200,00;1234 56 78901;5050-1055;;Hyra oktober;-14 500,00;SEK;",
         "Nordea",
         0,
         true,
         {{"2025-10-03", -245.9, "Kortköp 251001 ICA NARA SODERMALM"},
          {"2025-10-01", 25000, "Lön"},
          {"2025-09-30", -1200, "Hyra oktober"}},
         {}},
        {"Nordea business 2021: ISO dates, Mottagare a bankgiro number",
         kBom + "Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Meddelande;Egna anteckningar;"
                "Saldo;Valuta\n"
                "2022-03-15;-419,65;5050-1055;123-4567;Kontorsbolaget AB;Kontorsbolaget AB;"
                "Faktura 881;;52 180,35;SEK\n"
                "2022-03-14;1 000,00;;;Kund AB;Kund AB;;;52 600,00;SEK\n",
         "Nordea",
         0,
         false,
         {{"2022-03-15", -419.65, "Kontorsbolaget AB"}, {"2022-03-14", 1000, "Kund AB"}},
         {}},
        {"Nordea business 2026: Datum, Namn empty throughout",
         kBom + "Datum;Belopp;Avsändare;Mottagare;Namn;Ytterligare detaljer;Saldo;Valuta;\n"
                "2026/01/12;-89,00;5050-1055;;;Bankavgift januari;9 911,00;SEK;\n"
                "2026/01/10;-1 500,00;5050-1055;987-6543;;Leverantören AB;10 000,00;SEK;\n",
         "Nordea",
         0,
         true,
         {{"2026-01-12", -89, "Bankavgift januari"}, {"2026-01-10", -1500, "Leverantören AB"}},
         {}},
        {"Swedbank: Windows-1252, CRLF, a preamble line, quoted texts",
         cp1252("* Transaktioner Period 2025-09-01–2025-09-30 Skapad 2025-10-01 08:12 CEST\r\n"
                "Radnummer,Clearingnummer,Kontonummer,Produkt,Valuta,Bokföringsdag,"
                "Transaktionsdag,Valutadag,Referens,Beskrivning,Belopp,Bokfört saldo\r\n"
                "1,8327,9123456789,\"Privatkonto\",\"SEK\",2025-09-30,2025-09-29,2025-09-30,"
                "\"ICA NÄRA\",\"Kortköp/uttag\",-245.90,12345.67\r\n"
                "2,8327,9123456789,\"Privatkonto\",\"SEK\",2025-09-25,2025-09-25,2025-09-25,"
                "\"Lön\",\"Överföring\",25000.00,12591.57\r\n"
                "3,8327,9123456789,\"Privatkonto\",\"SEK\",2025-09-20,2025-09-20,2025-09-20,"
                "\"Anna Åberg\",\"Swish\",-150.00,-12408.43\r\n"
                "4,8327,9123456789,\"Privatkonto\",\"SEK\",2025-9-19,2025-09-19,2025-09-19,"
                "\"Fel\",\"Swish\",-1.00,-12258.43\r\n"),
         "Swedbank",
         1,
         false,
         {{"2025-09-30", -245.9, "ICA NÄRA"},
          {"2025-09-25", 25000, "Lön"},
          {"2025-09-20", -150, "Anna Åberg"}},
         {"Rad 6: Ogiltigt datumformat \"2025-9-19\""}},
        {"SEB private: BOM, three decimals",
         kBom + "Bokföringsdatum;Valutadatum;Verifikationsnummer;Text;Belopp;Saldo\r\n"
                "2025-10-02;2025-10-02;5484381424;ICA NARA/25-10-01;-450.980;8 100.000\r\n",
         "SEB",
         0,
         false,
         {{"2025-10-02", -450.98, "ICA NARA/25-10-01"}},
         {}},
        {"ICA Banken: BOM, LF, kr suffix, padded text",
         kBom + "Datum;Text;Typ;Budgetgrupp;Belopp;Saldo\n"
                "2025-10-01;   Coop Konsum   ;Korttransaktion;Mat;-1 079,40 kr;5 000,00 kr\n",
         "ICA Banken",
         0,
         false,
         {{"2025-10-01", -1079.4, "Coop Konsum"}},
         {}},
        {"Avanza: the kind of transaction where the description is empty",
         "Datum;Konto;Typ av transaktion;Värdepapper/beskrivning;Antal;Kurs;Belopp;"
         "Transaktionsvaluta;Courtage (SEK);Valutakurs;Instrumentvaluta;ISIN;Resultat\n"
         "2025-10-02;ISK;Köp;Investor B;20;272;-5440;SEK;0;1;SEK;SE0015811963;-\n"
         "2025-10-01;ISK;Insättning;;;;54447,41;SEK;;;;;-\n",
         "Avanza",
         0,
         false,
         {{"2025-10-02", -5440, "Investor B"}, {"2025-10-01", 54447.41, "Insättning"}},
         {}},
        {"Handelsbanken: a workbook with eight title rows, date and number cells",
         handelsbanken(),
         "Handelsbanken",
         8,
         false,
         {{"2025-09-29", -245.9, "ICA NARA SODERMALM"},
          {"2025-09-25", 25000, "LÖN"},
          {"2025-09-20", -1079.4, "SL ACCESS"}},
         {}},
        {"Handelsbanken's older download: an HTML table named .xls, title rows included",
         handelsbankenHtml(),
         "Handelsbanken",
         8,
         false,
         {{"2025-09-29", -245.9, "ICA NÄRA SÖDERMALM"},
          {"2025-09-25", 25000, "LÖN"},
          {"2025-09-20", -1079.4, "SL & CO"}},
         {}},
        {"a savings bank without a header row: a running balance, a reserved row",
         "ICA NARA SODERMALM;2025-09-30;2025-09-30;-245,90;12 345,67\r\n"
         "Reserverat belopp;-;-;-150,00;-\r\n"
         "Lön;2025-09-25;2025-09-25;25 000,00;12 591,57\r\n"
         "Hyra;2025-09-24;2025-09-24;-8 000,00;-12 408,43\r\n"
         "Anna Åberg;2025-09-20;2025-09-20;-150,00;-4 408,43\r\n",
         "",
         0,
         false,
         {{"2025-09-30", -245.9, "ICA NARA SODERMALM"},
          {"2025-09-25", 25000, "Lön"},
          {"2025-09-24", -8000, "Hyra"},
          {"2025-09-20", -150, "Anna Åberg"}},
         {"1 reserverad rad togs inte med"}},
        {"a fintech app in English: units in brackets, date-times, a state column, a fee",
         "Type,Product,Started Date,Completed Date,Description,Amount (SEK),Fee,Currency,State,"
         "Balance\n"
         "Topup,Current,2025-09-01 07:00:00,2025-09-01 07:00:05,Från Anna,1000.00,0.00,SEK,"
         "COMPLETED,1000.00\n"
         "Card Payment,Current,2025-09-01 08:00:00,2025-09-02 09:14:22,Pressbyrån,-45.00,1.50,"
         "SEK,COMPLETED,953.50\n"
         "Card Payment,Current,2025-09-03T12:00:00,,Espresso House,-52.00,0.00,SEK,PENDING,\n"
         "Card Payment,Current,2025-09-03 13:00:00,2025-09-03 13:00:01,Systembolaget,-199.00,0.00,"
         "SEK,DECLINED,953.50\n"
         "Card Payment,Current,2025-09-04 10:00:00,2025-09-04 10:05:00,Zalando,-399.00,0.00,SEK,"
         "REVERTED,953.50\n"
         "Card Payment,Current,2025-09-04 11:00:00,2025-09-04 11:00:01,Zalando,-399.00,0.00,SEK,"
         "Declined,953.50\n"
         "Transfer,Current,2025-09-05 10:00:00,2025-09-05 10:00:00,Till Anna,-100.00,0.00,SEK,"
         "FAILED,953.50\n"
         "Card Payment,Current,2025-09-06 11:00:00,2025-09-06T11:00:03,Apoteket,-1234.50,0.00,"
         "SEK,COMPLETED,-281.00\n",
         "",
         0,
         false,
         {{"2025-09-06", -1234.5, "Apoteket"},
          {"2025-09-02", -46.5, "Pressbyrån"},
          {"2025-09-01", 1000, "Från Anna"}},
         {"1 väntande rad togs inte med", "1 återförd rad togs inte med",
          "2 nekade rader togs inte med", "1 misslyckad rad togs inte med"}},
        {"a business report with abbreviated names: Referens the payee, Text the kind",
         "* Transaktionsrapport Period 2025-09-01–2025-09-30 Skapad 2025-10-01 08:12 CEST\n"
         "Radnr,Clnr,Kontonr,Produkt,Valuta,Bokfdag,Transdag,Valutadag,Referens,Text,Belopp,"
         "Saldo\n"
         "1,8327,9123456789,\"Företagskonto\",\"SEK\",2025-09-30,2025-09-29,2025-09-30,"
         "\"Kontorsbolaget AB\",\"Kortköp/uttag\",-1249.00,50000.00\n"
         "2,8327,9123456789,\"Företagskonto\",\"SEK\",2025-09-25,2025-09-25,2025-09-25,"
         "\"Kund AB\",\"Insättning\",12000.00,51249.00\n"
         "3,8327,9123456789,\"Företagskonto\",\"SEK\",2025-09-20,2025-09-19,2025-09-20,"
         "\"Anna Åberg\",\"Swish\",-150.00,39249.00\n",
         "",
         1,
         false,
         {{"2025-09-30", -1249, "Kontorsbolaget AB"},
          {"2025-09-25", 12000, "Kund AB"},
          {"2025-09-20", -150, "Anna Åberg"}},
         {}},
        {"a business report (Transaktionsrapport): Text only the kind, in words no list knows",
         "* Transaktionsrapport Period 2025-09-01–2025-09-30 Skapad 2025-10-01 08:12 CEST\n"
         "Radnummer,Clearingnummer,Kontonummer,Produkt,Valuta,Bokföringsdag,Transaktionsdag,"
         "Valutadag,Referens,Text,Belopp,Bokfört saldo\n"
         "1,8327,9123456789,\"Företagskonto\",\"SEK\",2025-09-30,2025-09-29,2025-09-30,"
         "\"EXEMPELPASTA K1234\",\"Kortköp/uttag\",-389.00,50000.00\n"
         "2,8327,9123456789,\"Företagskonto\",\"SEK\",2025-09-29,2025-09-29,2025-09-29,"
         "\"ICA NARA\",\"Kortköp/uttag\",-120.00,50389.00\n"
         "3,8327,9123456789,\"Företagskonto\",\"SEK\",2025-09-28,2025-09-28,2025-09-28,"
         "\"Hyra sept\",\"Överföring via internet\",-8000.00,50509.00\n"
         "4,8327,9123456789,\"Företagskonto\",\"SEK\",2025-09-27,2025-09-27,2025-09-27,"
         "\"Kund AB\",\"Bg kontoinsättning\",12000.00,58509.00\n"
         "5,8327,9123456789,\"Företagskonto\",\"SEK\",2025-09-26,2025-09-26,2025-09-26,"
         "\"Elbolaget\",\"Pg-bet. via internet\",-950.00,46509.00\n",
         "",
         1,
         false,
         {{"2025-09-30", -389, "EXEMPELPASTA K1234"},
          {"2025-09-29", -120, "ICA NARA"},
          {"2025-09-28", -8000, "Hyra sept"},
          {"2025-09-27", 12000, "Kund AB"},
          {"2025-09-26", -950, "Elbolaget"}},
         {}},
        {"an older netbank export: Windows-1252, point thousands, a reservation, blank lines",
         cp1252("Datum,Transaktion,Kategori,Belopp,Saldo\r\n"
                "\"2025-09-30\",\"Reservation Kortköp 250929 ICA NÄRA\",\"\",\"-245,00\",\"\"\r\n"
                "\"2025-09-29\",\"Kortköp 250928 COOP KONSUM\",\"Livsmedel\",\"-1.249,00\","
                "\"24.778,76\"\r\n"
                "\"2025-09-25\",\"Lön\",\"Inkomst\",\"25.000,00\",\"26.027,76\"\r\n"
                "\"2025-09-20\",\"Hyra september\",\"Boende\",\"-8.000,00\",\"1.027,76\"\r\n"
                "\r\n\r\n"),
         "",
         0,
         false,
         {{"2025-09-29", -1249, "Kortköp 250928 COOP KONSUM"},
          {"2025-09-25", 25000, "Lön"},
          {"2025-09-20", -8000, "Hyra september"}},
         {"1 reserverad rad togs inte med"}},
    };
}

TEST(StatementFormats, EveryBankLayoutGivesItsTransactions) {
    for (const auto& f : fixtures()) {
        // Names the layout in any failure below, for this round of the loop only.
        SCOPED_TRACE(f.layout);
        const auto content = openStatement(f.bytes);
        // Must stop the test here, because the next line dereferences the content. The fixtures
        // after a refused one are then not run.
        ASSERT_TRUE(content.ok()) << content.error();
        const StatementReading r = readStatement(*content);
        EXPECT_EQ(r.result.transactions, f.rows);
        // The order of the warnings matters as well. In the app export a declined row comes before
        // the reverted one, but the reverted count is expected first, and "DECLINED" and
        // "Declined" are counted together as two.
        EXPECT_EQ(r.result.errors, f.warnings);
        EXPECT_EQ(r.bank, f.bank);
        EXPECT_EQ(r.skippedLines, f.skipped);
        EXPECT_EQ(r.slashedDates, f.slashed);
    }
}

// Covers files whose header is absent or uses unfamiliar names, where dates, signed or decimal
// numbers and running balances in the rows have to show which column is which.
TEST(StatementFormats, ColumnsFoundFromContentWhenNamesSettleNothing) {
    struct Case {
        const char* what;
        std::string text;
        // Zero-based positions in the order date, amount, description.
        std::optional<StatementColumns> columns;  // none: no reading
        size_t rows;
        // Counted from 1; 0 means the file has no header row, even if a title line was skipped.
        int headerLine;
        Strings understood;
        Strings names;  // as the drop-downs list them
    };
    // The whole notice for a file without a header. The title-line case reuses its one sentence
    // and adds the skipped line after it.
    const Strings headerless = {
        "Ingen rubrikrad: kolumnerna gissades utifrån innehållet. "
        "Kontrollera dem nedan."};
    // A balance is told from an amount by arithmetic between rows. In the first case 1 200,00 with
    // -200,00 gives 1 000,00, and 1 250,00 with -50,00 gives 1 200,00, so the last column is the
    // balance and the one before it the amount. The second case has the same relation with the
    // columns the other way round: -800,00 with -200,00 gives -1 000,00. In the last case 5 and
    // 100 have neither sign nor decimals, so nothing is taken for an amount and no guess is made.
    const Case cases[] = {
        {"no header: the date, the amount beside the balance, the most varied text",
         "ICA;2025-01-03;2025-01-03;-200,00;1 000,00\nICA;2025-01-02;2025-01-02;-50,00;1 200,00\n"
         "Lön;2025-01-01;2025-01-01;250,00;1 250,00\n",
         StatementColumns{1, 3, 0},
         3,
         0,
         headerless,
         {"Kolumn 1", "Kolumn 2", "Kolumn 3", "Kolumn 4", "Kolumn 5"}},
        {"the running balance stands before the amount and is no amount",
         "2025-01-03;-1 000,00;-200,00;Hyra\n2025-01-02;-800,00;-50,00;ICA\n"
         "2025-01-01;-750,00;250,00;Lön\n",
         StatementColumns{0, 2, 3},
         3,
         0,
         headerless,
         {"Kolumn 1", "Kolumn 2", "Kolumn 3", "Kolumn 4"}},
        {"names no rule knows: the row above the data is the header",
         "Dag;Vad;Summa kronor\n2025-01-02;ICA;-5\n2025-01-01;Lön;100\n",
         StatementColumns{0, 2, 1},
         2,
         1,
         {"Kolumnerna gissades utifrån innehållet. Kontrollera dem nedan."},
         {"Dag", "Vad", "Summa kronor"}},
        {"a title line above rows without a header",
         "Kontoutdrag 2025\n2025-01-02,ICA,\"-5,00\"\n2025-01-01,Lön,\"100,00\"\n",
         StatementColumns{0, 2, 1},
         2,
         0,
         {headerless[0], "1 rad före transaktionerna hoppades över"},
         {"Kolumn 1", "Kolumn 2", "Kolumn 3"}},
        {"no signed or decimal numbers: no amount, so the names are asked and find no date",
         "Kontoutdrag\n2025-01-02;ICA;5\n2025-01-01;Lön;100\n",
         std::nullopt,
         0,
         0,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StatementReading r = readStatementText(c.text);
        EXPECT_EQ(r.columns, c.columns);
        // Without columns there is just the error to check. It speaks of the date column although
        // the dates are plain to see, because the search by header names reports last. Going on
        // would also dereference the empty optional further down.
        if (!c.columns) {
            EXPECT_EQ(r.result.errors, Strings{"Kunde inte hitta datumkolumn i CSV-filen"});
            continue;
        }
        EXPECT_TRUE(r.columnsGuessed);
        EXPECT_EQ(r.headerLine, c.headerLine);
        EXPECT_EQ(understoodLines(r), c.understood);
        EXPECT_EQ(columnChoiceNames(r), c.names);
        EXPECT_EQ(r.result.transactions.size(), c.rows);
        // A choice of columns fits the file and is read, no longer guessed.
        const StatementColumns swapped{c.columns->date, c.columns->description, c.columns->amount};
        // The swap puts the description's position in the amount's place. In the first case that
        // makes the column with "ICA" the amount, and the choice is still accepted: what makes it
        // fit is that the positions exist, not that the values can be read.
        const auto chosen = readStatementText(c.text, {.bankRules = true, .columns = swapped});
        EXPECT_TRUE(chosen.columnsChosen);
        EXPECT_FALSE(chosen.columnsGuessed);
    }
}

// The date and amount are settled by header names here; the rows decide just which text column
// becomes the description. That is why columnsGuessed must stay false.
TEST(StatementFormats, TheTextColumnWhoseValuesRepeatLessDescribes) {
    struct Case {
        const char* what;
        std::string text;
        // Zero-based position of the expected text column.
        int description;
    };
    // In the first case Text holds two different values in three rows and Referens three, so
    // Referens wins. Being varied is not enough: Meddelande with one filled row of three loses to
    // Text. Where both columns have two values in two rows, the one made up of kind words such as
    // "Swish" and "Kortköp" gives way. It keeps its place when the alternative is no freer, like a
    // currency column that repeats SEK. "Kortköp 250101 ICA" is more than a kind word and stays.
    const Case cases[] = {
        {"Text repeats its kinds, Referens names the payee",
         "Datum,Referens,Text,Belopp\n2025-01-03,Kund AB,Bg kontoinsättning,5\n"
         "2025-01-02,Hyra sept,Pg-bet. via internet,-7\n"
         "2025-01-01,Kund 2 AB,Bg kontoinsättning,9\n",
         1},
        {"a column filled in one row only does not win",
         "Datum;Text;Belopp;Meddelande\n2025-01-03;ICA;-5;\n2025-01-02;Hyra;-7;Faktura 1\n"
         "2025-01-01;Lön;9;\n",
         1},
        {"English kinds written in capitals with underscores",
         "Date,Description,Amount,Note\n2025-01-02,CARD_PAYMENT,-5,Pressbyrån\n"
         "2025-01-01,TOPUP,7,Från Anna\n",
         3},
        {"as varied: the column of kind words yields",
         "Datum;Beskrivning;Belopp;Meddelande\n2025-01-02;Swish;-5;Anna\n"
         "2025-01-01;Kortköp;-7;ICA\n",
         3},
        {"nothing freer to yield to",
         "Datum;Text;Belopp;Valuta\n2025-01-02;Swish;-5;SEK\n2025-01-01;Autogiro;-7;SEK\n", 1},
        {"a text that only begins with a kind word stays",
         "Datum;Text;Belopp;Typ\n2025-01-02;Kortköp 250101 ICA;-5;Kortköp\n", 1},
    };
    for (const auto& c : cases) {
        const StatementReading r = readStatementText(c.text);
        // Guards the dereference of the optional on the next line.
        ASSERT_TRUE(r.columns) << c.what;
        EXPECT_EQ(r.columns->description, c.description) << c.what;
        EXPECT_FALSE(r.columnsGuessed) << c.what;
    }
}

// The size of the fee is subtracted, whatever its sign: -45 with 1.50 gives -46.5, and -45 with
// -0.10 gives -45.1, not -44.9. An empty fee counts as zero, but an unreadable one refuses the
// row, since the true amount is then unknown.
TEST(StatementFormats, AFeeColumnIsTakenOffTheAmount) {
    struct Case {
        const char* what;
        std::string fee;
        std::optional<double> amount;  // none: the row is refused
        Strings warnings;
    };
    const Case cases[] = {
        {"a fee leaves the account beside the amount", "1.50", -46.5, {}},
        {"whatever sign the export gives it", "-0.10", -45.1, {}},
        {"no fee", "", -45, {}},
        {"a fee that is no number refuses the row", "x", std::nullopt,
         {"Rad 2: Ogiltig avgift \"x\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = readStatementText("Date,Description,Amount,Fee\n2025-09-02,Pressbyrån,-45.00," +
                                         c.fee + "\n");
        EXPECT_EQ(r.result.errors, c.warnings);
        if (!c.amount) {
            EXPECT_TRUE(r.result.transactions.empty());
            continue;
        }
        ASSERT_EQ(r.result.transactions.size(), 1u);
        // Compared as exact doubles, so a rounding tail left by the subtraction would fail here.
        EXPECT_EQ(r.result.transactions[0].amount, *c.amount);
        // The fee notice comes last among the understood lines. It depends on the column and not
        // on the values, so it appears for the row with an empty fee as well.
        EXPECT_EQ(understoodLines(r).back(), "Avgifterna i kolumnen \"Fee\" dras från beloppen");
    }
    // The user takes the fee column as the amount: then it is no fee.
    const auto chosen = readStatementText("Date,Description,Amount,Fee\n2025-09-02,P,-45,2\n",
                                          {.bankRules = true, .columns = StatementColumns{0, 3, 1}});
    ASSERT_EQ(chosen.result.transactions.size(), 1u);
    // The fee's 2 is now the amount, and -45 is not used. Were the column still treated as a fee
    // too, 2 would be subtracted from itself.
    EXPECT_EQ(chosen.result.transactions[0].amount, 2);
    // An empty name means that no column is subtracted.
    EXPECT_EQ(chosen.feeColumn, "");
}

TEST(StatementFormats, SkippedLinesAreNamed) {
    const auto r = readStatementText("Kontoutdrag\nperiod 1\nDatum;Text;Belopp\n2025-01-02;A;1\n");
    EXPECT_EQ(r.headerLine, 3);
    EXPECT_EQ(skippedLinesText(r), "2 rader före rubrikraden hoppades över");
    // A header on the first line gives no text at all, rather than a sentence about zero lines. It
    // holds for a file with no data rows too.
    EXPECT_EQ(skippedLinesText(readStatementText("Datum;Text;Belopp\n")), std::nullopt);
}

TEST(StatementFormats, HeaderDatesAndColumns) {
    struct Case {
        const char* what;
        std::string text;
        Rows rows;
        Strings warnings;
    };
    std::string deep;
    for (int i = 0; i < 31; ++i) deep += "titel\n";
    const Case cases[] = {
        {"a lone slashed date among ISO dates is refused",
         "Datum;Text;Belopp\n2025-10-03;A;1\n2025/10/02;B;2\n",
         {{"2025-10-03", 1, "A"}},
         {"Rad 3: Ogiltigt datumformat \"2025/10/02\""}},
        {"the header is looked for among the 30 lines after the first",
         deep + "Datum;Text;Belopp\n2025-10-03;A;1\n",
         {},
         {"Kunde inte hitta datumkolumn i CSV-filen"}},
        {"further column names",
         "Bokfdag;Insättningar/uttag;Meddelande\n2025-10-03;-5;Hyra\n",
         {{"2025-10-03", -5, "Hyra"}},
         {}},
        {"an empty text column yields to the next one with content",
         "Datum;Text;Belopp;Meddelande\n2025-10-03; ;-5;Hyra\n2025-10-02;;-6;El\n",
         {{"2025-10-03", -5, "Hyra"}, {"2025-10-02", -6, "El"}},
         {}},
        {"minus sign and en dash",
         "Datum;Text;Belopp\n2025-10-03;A;\u2212 12,50\n2025-10-02;B;\u20137\n",
         {{"2025-10-03", -12.5, "A"}, {"2025-10-02", -7, "B"}},
         {}},
    };
    for (const auto& c : cases) {
        const auto r = readStatementText(c.text);
        EXPECT_EQ(r.result.transactions, c.rows) << c.what;
        EXPECT_EQ(r.result.errors, c.warnings) << c.what;
    }
}

TEST(StatementFormats, ChosenColumnsWinWhenTheyFitTheHeader) {
    const std::string text = "Datum;Text;Belopp;Saldo;Notering\n2025-10-03;A;-5;100;Egen\n";
    // Position 3 is Saldo and 4 is Notering, so the amount becomes 100 and the text "Egen",
    // against what the header names alone would give.
    const auto chosen =
        readStatementText(text, {.bankRules = true, .columns = StatementColumns{0, 3, 4}});
    EXPECT_TRUE(chosen.columnsChosen);
    EXPECT_EQ(chosen.result.transactions, (Rows{{"2025-10-03", 100, "Egen"}}));
    // The header has five columns, 0 to 4, so position 5 does not exist. The whole choice is
    // dropped, not just the bad part, and the reader's own columns are used; columnsChosen is how
    // a caller can tell.
    const auto unfit =
        readStatementText(text, {.bankRules = true, .columns = StatementColumns{0, 2, 5}});
    EXPECT_FALSE(unfit.columnsChosen);
    EXPECT_EQ(unfit.columns, (StatementColumns{0, 2, 1}));
}

TEST(StatementFormats, HeaderKeyIgnoresSeparatorCaseAndTrailingFields) {
    const auto a = readStatementText("Datum;Text;Belopp;\n");
    const auto b = readStatementText(" DATUM , text,Belopp\n");
    // The literal fixes the form of the key: trimmed, lower case, joined by semicolons and without
    // the empty field that a trailing separator leaves. Comparing the two keys with each other
    // alone would not notice a change to that form.
    EXPECT_EQ(a.headerKey(), "datum;text;belopp");
    EXPECT_EQ(a.headerKey(), b.headerKey());
}

TEST(StatementDecoding, EncodingsAndBinaries) {
    struct Case {
        std::string bytes;
        std::optional<std::string> text;
    };
    // Strings with zero bytes are given an explicit length, because a plain literal would end at
    // the first one; "Datum;Text" and three zeros make 13. Bytes that are not valid UTF-8 are read
    // as Windows-1252, and the mark FF FE selects little-endian UTF-16, where zero bytes are
    // normal. Without such a mark they mean a binary file. Empty input is not an error: it decodes
    // to empty text.
    const Case cases[] = {
        {kBom + "Bokföringsdag", "Bokföringsdag"},
        {"Bokf\xF6ringsdag \x96 \x80", "Bokföringsdag – €"},
        {"\xFF\xFE" + std::string("B\0\xF6\0", 4), "Bö"},
        {"", ""},
        {std::string("Datum;Text\0\0\0", 13), std::nullopt},
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), std::nullopt},  // an old .xls
    };
    for (const auto& c : cases) {
        const auto r = decodeStatementText(c.bytes);
        if (c.text) {
            ASSERT_TRUE(r.ok()) << c.bytes;
            EXPECT_EQ(*r, *c.text);
        } else {
            ASSERT_FALSE(r.ok()) << c.bytes;
            EXPECT_EQ(r.error(), kNotReadable);
        }
    }
}

TEST(Workbook, CellsAsTheSpreadsheetShowsThem) {
    using namespace test;
    // Numbers are expected as a person would see them, without the binary tail (245.89999999999998
    // becomes 245.9) or an exponent (1E-3 becomes 0.001). Dates come out in ISO form from both
    // kinds of date cell.
    const auto table = readFirstWorksheet(makeXlsx({
        {},
        {date("2025-10-03"),
         customDate("2024-02-29"),
         number("245.89999999999998"),
         number("1E-3"),
         inlineText("a & b"),
         text("Räkning"),
         {},
         number("-0.5")},
    }));
    ASSERT_TRUE(table.ok()) << table.error();
    // The empty first row is left out of the table.
    ASSERT_EQ(table->size(), 1u);
    // The row keeps its number in the sheet, 2, although it is first in the table. The empty cell
    // stays as an empty string, without which "-0.5" would move one column to the left.
    EXPECT_EQ(
        (*table)[0],
        (CellRow{2,
                 {"2025-10-03", "2024-02-29", "245.9", "0.001", "a & b", "Räkning", "", "-0.5"}}));
}

TEST(Workbook, NothingIsFetchedAndNoEntityOfTheFileIsExpanded) {
    // A file beside the workbook that an external entity names, and entities
    // that would grow to a billion characters if they were expanded.
    const auto secret = std::filesystem::temp_directory_path() / "saldovyn-entity-secret.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // workbook refers to it.
    std::ofstream(secret) << "HEMLIGT";
    std::string laughs = "<!ENTITY a0 \"ha\">";
    // Each level refers ten times to the one below, so a9 stands for 10^9 copies of "ha" while the
    // declarations themselves stay small.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&a" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    struct Case {
        std::string declarations;
        std::string cell;
        std::optional<std::string> text;  // none: the workbook is refused
    };
    // An entity declared in the file adds nothing to the cell, whether it names another file or
    // just holds "x": "a&own;b" becomes "ab". Had the outside file been read, HEMLIGT would stand
    // between the letters. The nested declarations go further and have the whole workbook refused.
    const Case cases[] = {
        {"<!ENTITY xxe SYSTEM \"file://" + secret.string() + "\">", "a&xxe;b", "ab"},
        {"<!ENTITY own \"x\">", "a&own;b", "ab"},
        {laughs, "&a9;", std::nullopt},
    };
    for (const auto& c : cases) {
        // The parts are written out by hand so that the sheet can carry its own DOCTYPE. The cell
        // uses inline text, which means no shared strings part is needed.
        const auto table = readFirstWorksheet(test::makeZip({
            {"xl/workbook.xml",
             "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
             "<sheets><sheet name=\"1\" sheetId=\"1\"/></sheets></workbook>"},
            {"xl/worksheets/sheet1.xml",
             "<?xml version=\"1.0\"?><!DOCTYPE worksheet [" + c.declarations +
                 "]><worksheet "
                 "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                 "<sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>" +
                 c.cell + "</t></is></c></row></sheetData></worksheet>"},
        }));
        if (!c.text) {
            ASSERT_FALSE(table.ok()) << c.cell;
            EXPECT_EQ(table.error(), kNotReadable);
            continue;
        }
        ASSERT_TRUE(table.ok()) << table.error();
        ASSERT_EQ(table->size(), 1u);
        EXPECT_EQ((*table)[0].cells, Strings{*c.text});
    }
    // The outside file has to exist for as long as the loop runs; without it the first case would
    // give "ab" even from a parser that fetches entities.
    std::filesystem::remove(secret);
}

TEST(Workbook, BadWorkbooksSayWhat) {
    // Well-formed and with an empty sheet list, so that the missing sheet is the reason for the
    // refusal and not damaged XML.
    const std::string minimalWorkbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheets/></workbook>";
    struct Case {
        std::string bytes;
        std::string error;
    };
    // The first entry has the opening bytes of a zip but no archive behind them, and the second is
    // a real archive without a workbook in it; both get the general message. The broken HTML keeps
    // its own message despite the zero bytes, so it must be recognised by its beginning. The
    // length 6 keeps those bytes in the string.
    const Case cases[] = {
        {"PK\x03\x04 not really a zip", kNotReadable},
        {test::makeZip({{"word/document.xml", "<w/>"}}), kNotReadable},
        {test::makeZip({{"xl/workbook.xml", minimalWorkbook}}),
         "Arbetsboken innehåller inget kalkylblad"},
        // An HTML ".xls" cut off into binary bytes, and one without a row.
        {"<html><body><table><tr><td>Datum" + std::string("\0\0\x01\x02\0\0", 6),
         kHtmlNotReadable},
        {"<html><body><table></table></body></html>", kHtmlNotReadable},
    };
    for (const auto& c : cases) {
        const auto r = openStatement(c.bytes);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), c.error);
    }
    // A workbook whose sheet holds a header only.
    const auto onlyHeader = openStatement(test::makeXlsx({{test::text("Datum")}}));
    // One row is enough for the workbook to open. That no data follows the header is reported by
    // readStatement, as an error in the result and not as a failed opening.
    ASSERT_TRUE(onlyHeader.ok());
    EXPECT_EQ(readStatement(*onlyHeader).result.errors,
              Strings{"Arbetsboken verkar vara tom eller saknar data"});
}

TEST(Workbook, AMissingOrForeignReaderModuleSaysSoInSwedish) {
    // Every way the module can be unusable is refused with the same message,
    // and nothing crashes.
    const std::string xlsx = test::makeXlsx({{test::text("Datum")}});
    // HTML tables are read by the same module as workbooks, so both kinds of file must give the
    // same refusal when it cannot be used.
    const std::string html = "<html><body><table><tr><td>Datum</td></tr></table></body></html>";
    for (const test::Unusable how : test::kEveryUnusable) {
        // Stays in force until the end of this round, so both files below are opened against the
        // unusable module.
        const test::UnusableModule module(kWorkbookReadersFile, how);
        for (const std::string* bytes : {&xlsx, &html}) {
            const auto r = openStatement(*bytes);
            ASSERT_FALSE(r.ok()) << test::describe(how);
            EXPECT_EQ(r.error(), kWorkbookReadersMissing);
        }
    }
    // Pointed back at the built module, the same workbook reads.
    EXPECT_TRUE(openStatement(xlsx).ok());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
