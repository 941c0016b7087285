// The parts of statement files that live in the window: the column choice
// remembered in the settings, and reading a file with a size limit.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "widgets/Dialogs.h"
#include "widgets/StatementFile.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using Strings = std::vector<std::string>;

// Nordea's private export: a trailing ";" gives a ninth column without a name.
const std::string kNordea =
    "Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n"
    "2025/10/03;-245,90;;1234 56 78901;;Kortköp 251001 ICA NARA SODERMALM;10 254,10;SEK;\n"
    "2025/10/01;25 000,00;5050-1055;1234 56 78901;;Lön;10 500,00;SEK;\n";

// The header line as a whole is the key, order of names included. After a choice is stored for
// "datum;text;belopp", the same names as "datum;belopp;text" still give nullopt, since the indexes
// would point at other columns.
TEST(StatementFormats, ColumnChoiceIsRememberedPerHeader) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    EXPECT_EQ(rememberedColumns(settings, "datum;text;belopp"), std::nullopt);
    rememberColumns(settings, "datum;text;belopp", {0, 2, 1});
    EXPECT_EQ(rememberedColumns(settings, "datum;text;belopp"), (StatementColumns{0, 2, 1}));
    EXPECT_EQ(rememberedColumns(settings, "datum;belopp;text"), std::nullopt);
}

TEST(StatementFormats, AChoiceOfColumnsIsUsedAgainForTheSameHeader) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    const StatementContent nordea{false, kNordea, {}};
    const auto first = readStatementRemembering(nordea, settings);
    // With nothing stored yet, the header decides: 0 is Bokföringsdag, 1 Belopp and 5 Rubrik, in
    // the order date, amount, description.
    EXPECT_EQ(first.columns, (StatementColumns{0, 1, 5}));
    EXPECT_EQ(understoodLines(first), (Strings{"Bank: Nordea", "Datum skrivna ÅÅÅÅ/MM/DD"}));
    EXPECT_EQ(columnChoiceNames(first).back(), "Kolumn 9");  // the trailing ";"

    // Called for its effect on the settings. Column 3 is Mottagare, so the next read, which names
    // no columns itself, must describe the first row as "1234 56 78901" and not by its Rubrik.
    readStatementRemembering(nordea, settings, StatementColumns{0, 1, 3});
    const auto again = readStatementRemembering(nordea, settings);
    EXPECT_TRUE(again.columnsChosen);
    EXPECT_EQ(again.result.transactions.front().description, "1234 56 78901");
}

TEST(ReadFileLimited, GoneTooLargeOrRead) {
    QTemporaryDir dir;
    EXPECT_EQ(readFileLimited(dir.filePath("borta.csv"), kMaxStatementFileBytes).error(),
              "Filen finns inte längre: borta.csv");

    QFile big(dir.filePath("stor.csv"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The message gives this size as 200,0 MB, so its MB is 1024 × 1024 bytes; with a million
    // bytes it would say 209,7.
    ASSERT_TRUE(big.resize(200LL * 1024 * 1024));  // sparse: nothing is written
    big.close();
    EXPECT_EQ(readFileLimited(big.fileName(), kMaxStatementFileBytes).error(),
              "Filen stor.csv är för stor (200,0 MB). Filer över 50 MB kan inte läsas.");

    QFile small(dir.filePath("liten.csv"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write("Datum;Text;Belopp\n");
    // QFile buffers what it writes, so the file is closed before it is read back through its name.
    small.close();
    EXPECT_EQ(readFileLimited(small.fileName(), kMaxStatementFileBytes).value(),
              "Datum;Text;Belopp\n");
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
