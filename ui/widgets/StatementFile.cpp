/*
 * Reads a statement with the right columns and keeps the user's choice of them in QSettings, one
 * entry per header layout. A choice is stored only after a read has accepted it. Without a choice
 * the content is read once to learn its header, and a second time only if a different choice is
 * stored for that header.
 */
#include "widgets/StatementFile.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QStringList>

namespace saldovyn {

namespace {

QString settingsKey(const std::string& headerKey) {
    // Hashing turns any header text into 40 hex digits, so a slash in it cannot open a further
    // settings group.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(headerKey), QCryptographicHash::Sha1);
    return QStringLiteral("statementColumns/") + QString::fromLatin1(hash.toHex());
}

}  // namespace

std::optional<StatementColumns> rememberedColumns(QSettings& settings,
                                                  const std::string& headerKey) {
    // A missing entry gives an empty string, which splits into one part and fails the size check.
    // "0,3,1" gives date 0, amount 3 and description 1.
    const QStringList parts = settings.value(settingsKey(headerKey)).toString().split(u',');
    if (parts.size() != 3) return std::nullopt;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok || values[i] < 0) return std::nullopt;
    }
    return StatementColumns{values[0], values[1], values[2]};
}

void rememberColumns(QSettings& settings, const std::string& headerKey,
                     const StatementColumns& columns) {
    settings.setValue(
        settingsKey(headerKey),
        QStringLiteral("%1,%2,%3").arg(columns.date).arg(columns.amount).arg(columns.description));
}

StatementReading readStatementRemembering(const StatementContent& content, QSettings& settings,
                                          const std::optional<StatementColumns>& chosen) {
    if (chosen) {
        StatementReading reading =
            readStatement(content, StatementOptions{.bankRules = true, .columns = chosen});
        if (reading.columnsChosen) rememberColumns(settings, reading.headerKey(), *chosen);
        return reading;
    }
    StatementReading reading = readStatement(content);
    if (reading.header.empty()) return reading;
    const auto remembered = rememberedColumns(settings, reading.headerKey());
    // Reading again with the same columns would gain nothing.
    if (!remembered || remembered == reading.columns) return reading;
    StatementReading again =
        readStatement(content, StatementOptions{.bankRules = true, .columns = remembered});
    // If the stored columns were not accepted for this content, the first reading stands.
    return again.columnsChosen ? again : reading;
}

QList<FileFilter> statementFileFilters() {
    return {{QStringLiteral("Kontoutdrag (CSV, text, Excel)"),
             {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("xls"),
              QStringLiteral("xlsx")}},
            {QStringLiteral("Alla filer"), {QStringLiteral("*")}}};
}

}  // namespace saldovyn
