#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "statements/statement_file.h"
#include "statements/statement_reader.h"
#include "statements/xlsx_sheet.h"
#include "support/xlsx_writer.h"

namespace saldovyn {
namespace {

using Rows = std::vector<ParsedRow>;
using Strings = std::vector<std::string>;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kNotReadable = "Filen är varken text eller en läsbar Excel-arbetsbok (.xlsx)";

// The Windows-1252 bytes of UTF-8 fixture text (only the letters used here).
std::string cp1252(std::string s) {
    const std::pair<std::string, std::string> map[] = {
        {"ö", "\xF6"}, {"Ö", "\xD6"}, {"ä", "\xE4"}, {"Ä", "\xC4"},
        {"å", "\xE5"}, {"Å", "\xC5"}, {"–", "\x96"},
    };
    for (const auto& [from, to] : map) {
        for (size_t p; (p = s.find(from)) != s.npos;) s.replace(p, from.size(), to);
    }
    return s;
}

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

struct Fixture {
    const char* layout;
    std::string bytes;
    std::string bank;
    int skipped;
    bool slashed;
    Rows rows;
    Strings warnings;
};

// Invented rows in the layouts and with the bytes the banks really send.
std::vector<Fixture> fixtures() {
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
    };
}

TEST(StatementFormats, EveryBankLayoutGivesItsTransactions) {
    for (const auto& f : fixtures()) {
        SCOPED_TRACE(f.layout);
        const auto content = openStatement(f.bytes);
        ASSERT_TRUE(content.ok()) << content.error();
        const StatementReading r = readStatement(*content);
        EXPECT_EQ(r.result.transactions, f.rows);
        EXPECT_EQ(r.result.errors, f.warnings);
        EXPECT_EQ(r.bank, f.bank);
        EXPECT_EQ(r.skippedLines, f.skipped);
        EXPECT_EQ(r.slashedDates, f.slashed);
    }
}

TEST(StatementFormats, SkippedLinesAreNamed) {
    const auto r = readStatementText("Kontoutdrag\nperiod 1\nDatum;Text;Belopp\n2025-01-02;A;1\n");
    EXPECT_EQ(r.headerLine, 3);
    EXPECT_EQ(skippedLinesText(r), "2 rader före rubrikraden hoppades över");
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
    const auto chosen =
        readStatementText(text, {.bankRules = true, .columns = StatementColumns{0, 3, 4}});
    EXPECT_TRUE(chosen.columnsChosen);
    EXPECT_EQ(chosen.result.transactions, (Rows{{"2025-10-03", 100, "Egen"}}));
    const auto unfit =
        readStatementText(text, {.bankRules = true, .columns = StatementColumns{0, 2, 5}});
    EXPECT_FALSE(unfit.columnsChosen);
    EXPECT_EQ(unfit.columns, (StatementColumns{0, 2, 1}));
}

TEST(StatementFormats, HeaderKeyIgnoresSeparatorCaseAndTrailingFields) {
    const auto a = readStatementText("Datum;Text;Belopp;\n");
    const auto b = readStatementText(" DATUM , text,Belopp\n");
    EXPECT_EQ(a.headerKey(), "datum;text;belopp");
    EXPECT_EQ(a.headerKey(), b.headerKey());
}

TEST(StatementDecoding, EncodingsAndBinaries) {
    struct Case {
        std::string bytes;
        std::optional<std::string> text;
    };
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
    ASSERT_EQ(table->size(), 1u);
    EXPECT_EQ(
        (*table)[0],
        (CellRow{2,
                 {"2025-10-03", "2024-02-29", "245.9", "0.001", "a & b", "Räkning", "", "-0.5"}}));
}

TEST(Workbook, NothingIsFetchedAndNoEntityOfTheFileIsExpanded) {
    // A file beside the workbook that an external entity names, and entities
    // that would grow to a billion characters if they were expanded.
    const auto secret = std::filesystem::temp_directory_path() / "saldovyn-entity-secret.txt";
    std::ofstream(secret) << "HEMLIGT";
    std::string laughs = "<!ENTITY a0 \"ha\">";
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
    const Case cases[] = {
        {"<!ENTITY xxe SYSTEM \"file://" + secret.string() + "\">", "a&xxe;b", "ab"},
        {"<!ENTITY own \"x\">", "a&own;b", "ab"},
        {laughs, "&a9;", std::nullopt},
    };
    for (const auto& c : cases) {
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
    std::filesystem::remove(secret);
}

TEST(Workbook, BadWorkbooksSayWhat) {
    const std::string minimalWorkbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheets/></workbook>";
    struct Case {
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {"PK\x03\x04 not really a zip", kNotReadable},
        {test::makeZip({{"word/document.xml", "<w/>"}}), kNotReadable},
        {test::makeZip({{"xl/workbook.xml", minimalWorkbook}}),
         "Arbetsboken innehåller inget kalkylblad"},
    };
    for (const auto& c : cases) {
        const auto r = openStatement(c.bytes);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), c.error);
    }
    // A workbook whose sheet holds a header only.
    const auto onlyHeader = openStatement(test::makeXlsx({{test::text("Datum")}}));
    ASSERT_TRUE(onlyHeader.ok());
    EXPECT_EQ(readStatement(*onlyHeader).result.errors,
              Strings{"Arbetsboken verkar vara tom eller saknar data"});
}

}  // namespace
}  // namespace saldovyn
