#include "widgets/Theme.h"

#include <gtest/gtest.h>

#include <QString>
#include <set>
#include <string>
#include <tuple>

#include "widgets/Palette.h"

namespace saldovyn::theme {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

QString allSheets() {
    QString text;
    for (int i = 0; i < static_cast<int>(Sheet::Count); ++i)
        text += styleSheet(static_cast<Sheet>(i), Scheme::Light);
    return text;
}

// A role that no sheet styles would leave its widgets looking like plain Qt.
TEST(Theme, EveryRoleHasANameThatSomeSheetStyles) {
    const QString sheets = allSheets();
    std::set<std::string_view> names;
    for (const RoleEntry& entry : kRoles) {
        EXPECT_FALSE(entry.name.empty()) << static_cast<int>(entry.role);
        EXPECT_TRUE(names.insert(entry.name).second) << "named twice: " << entry.name;
        const QString selector = QStringLiteral("[role=\"%1\"]")
                                     .arg(QLatin1String(entry.name.data(), entry.name.size()));
        EXPECT_TRUE(sheets.contains(selector)) << "no sheet styles " << entry.name;
    }
}

// Two rows that are the same colour in both looks would be one colour under
// two names.
TEST(Theme, PaletteDefinesEachColourOnce) {
    std::set<std::string_view> names;
    std::set<std::tuple<QRgb, QRgb, int>> values;
    for (const ColourEntry& entry : kColours) {
        EXPECT_TRUE(names.insert(entry.name).second) << "named twice: " << entry.name;
        EXPECT_TRUE(values.insert({entry.light, entry.dark, entry.alpha}).second)
            << entry.name << " repeats " << colour(entry.colour, Scheme::Light).name().toStdString()
            << " / " << colour(entry.colour, Scheme::Dark).name().toStdString();
    }
}

TEST(Theme, SheetsHaveEveryColourFilledInForTheirLook) {
    for (const Scheme look : {Scheme::Light, Scheme::Dark}) {
        for (int i = 0; i < static_cast<int>(Sheet::Count); ++i) {
            EXPECT_FALSE(styleSheet(static_cast<Sheet>(i), look).contains(QLatin1Char('@')));
        }
        const QString window = styleSheet(Sheet::Window, look);
        EXPECT_TRUE(window.contains(colour(Colour::Surface, look).name()));
        // The sidebar's translucent rows keep their transparency.
        EXPECT_TRUE(window.contains(QStringLiteral("rgba(255, 255, 255, 0.6)")));
    }
    EXPECT_FALSE(styleSheet(Sheet::Window, Scheme::Dark)
                     .contains(colour(Colour::Content, Scheme::Light).name()));
}

// The pies and the trend keep the colours they have always had, and a chart
// with more series than its list has colours starts the list again.
TEST(Theme, ChartSeriesTakeTheirListsColoursInTurn) {
    struct Case {
        Series series;
        std::size_t position;
        QRgb rgb;
    };
    const Case cases[] = {
        {Series::Expense, 0, 0xdc3545},  {Series::Expense, 2, 0xf08591},
        {Series::Expense, 9, 0x44070e},  {Series::Expense, 10, 0xdc3545},
        {Series::Expense, 11, 0xe85d6b}, {Series::Income, 0, 0x28a745},
        {Series::Income, 6, 0x155724},   {Series::Income, 9, 0x000b03},
        {Series::Trend, 1, 0xdc3545},    {Series::Trend, 9, 0x6c757d},
        {Series::Trend, 10, 0x007bff},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colourEntry(seriesColour(c.series, c.position)).light, c.rgb)
            << static_cast<int>(c.series) << " at " << c.position;
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::theme
