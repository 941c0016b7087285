/*
 * Carries out the views' requests with real message boxes, file dialogs and files. Choosing a path
 * and using it are separate calls: a chooser turns the empty path of a cancelled dialog into
 * nullopt, and the read and write methods take a path and return a failure as a result instead of
 * showing it. Writes go through write_file_atomic(), reads through readFileLimited().
 */
#include "widgets/Dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/file_io.h"

namespace saldovyn {

namespace {

const QString kTitle = QStringLiteral("Saldovyn");

// Builds Qt's filter syntax: {"CSV", {"csv"}} becomes "CSV (*.csv)", and several entries are
// joined with ";;".
QString filterText(const QList<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& filter : filters) {
        QStringList patterns;
        for (const QString& ext : filter.extensions) patterns << QStringLiteral("*.") + ext;
        parts << QStringLiteral("%1 (%2)").arg(filter.name, patterns.join(' '));
    }
    return parts.join(QStringLiteral(";;"));
}

}  // namespace

void QtDialogs::notify(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kTitle, text, QMessageBox::Ok);
}

bool QtDialogs::askOkCancel(QWidget* parent, const QString& text) {
    // Cancel is the default button, so pressing Enter at once does not confirm.
    return QMessageBox::question(parent, kTitle, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::chooseSavePath(QWidget* parent, const QString& defaultPath,
                                                 const QList<FileFilter>& filters) {
    const QString path =
        QFileDialog::getSaveFileName(parent, QString(), defaultPath, filterText(filters));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

Status QtDialogs::writeTextFile(const QString& path, const std::string& text) {
    return write_file_atomic(std::filesystem::path(path.toStdString()), text);
}

Status QtDialogs::writeBinaryFile(const QString& path, const QByteArray& bytes) {
    // The length goes along because binary data may hold null bytes, which would cut a plain C
    // string short.
    return write_file_atomic(
        std::filesystem::path(path.toStdString()),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::optional<QString> QtDialogs::chooseOpenPath(QWidget* parent,
                                                 const QList<FileFilter>& filters) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QString(), QString(), filterText(filters));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

Result<std::string> QtDialogs::readFile(const QString& path, qint64 maxBytes) {
    return readFileLimited(path, maxBytes);
}

std::string fileSizeText(qint64 bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    std::string s = buf;
    // The dot becomes a decimal comma: 1572864 bytes read "1,5 MB".
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

Result<std::string> readFileLimited(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    const std::string name = info.fileName().toStdString();
    const auto gone = [&] { return fail("Filen finns inte längre: " + name); };
    const auto tooLarge = [&](qint64 size) {
        return fail("Filen " + name + " är för stor (" + fileSizeText(size) + "). Filer över " +
                    std::to_string(maxBytes / (1024 * 1024)) + " MB kan inte läsas.");
    };
    const auto unreadable = [&] { return fail("Kunde inte läsa filen " + name); };
    // Existence, kind and size are checked before opening, so a file already known to be too large
    // is never read.
    if (!info.exists()) return gone();
    if (!info.isFile()) return unreadable();
    if (info.size() > maxBytes) return tooLarge(info.size());

    QFile file(path);
    // The file can vanish between the check and the opening, so its existence is asked again to
    // choose the right message.
    if (!file.open(QIODevice::ReadOnly)) return QFileInfo::exists(path) ? unreadable() : gone();
    // The file may have grown since it was measured.
    const QByteArray bytes = file.read(maxBytes + 1);
    // This comes before the size check because a failed read can return an empty array, which
    // would look like an empty file.
    if (file.error() != QFileDevice::NoError) return unreadable();
    // The one extra byte is enough to reveal the growth: with a limit of 10 and a file now of 12
    // bytes, 11 are read and the message names 12.
    if (bytes.size() > maxBytes) return tooLarge(std::max(file.size(), bytes.size()));
    return bytes.toStdString();
}

}  // namespace saldovyn
