/*
 * Checks that installing the Swedish translations on the running application changes both Qt's
 * standard dialog buttons and the format of a default QLocale.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>

#include "shell/WindowShell.h"

namespace saldovyn {
namespace {

TEST(WindowShell, StandardButtonsSpeakSwedish) {
    installSwedishTranslations(*QCoreApplication::instance());
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Avbryt"));
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    // Swedish groups thousands with U+00A0, not a plain space.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1\u00a0234,5"));
}

}  // namespace
}  // namespace saldovyn
