#include "widgets/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <filesystem>

#include "base/file_io.h"

namespace saldovyn {

namespace {
const QString kTitle = QStringLiteral("Saldovyn");
}

void QtDialogs::notify(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kTitle, text, QMessageBox::Ok);
}

bool QtDialogs::askOkCancel(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, kTitle, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::chooseSavePath(QWidget* parent, const QString& defaultPath,
                                                 const QList<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& filter : filters) {
        QStringList patterns;
        for (const QString& ext : filter.extensions) patterns << QStringLiteral("*.") + ext;
        parts << QStringLiteral("%1 (%2)").arg(filter.name, patterns.join(' '));
    }
    const QString path = QFileDialog::getSaveFileName(parent, QString(), defaultPath,
                                                      parts.join(QStringLiteral(";;")));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

Status QtDialogs::writeTextFile(const QString& path, const std::string& text) {
    return write_file_atomic(std::filesystem::path(path.toStdString()), text);
}

}  // namespace saldovyn
