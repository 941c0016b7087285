#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "base/result.h"

class QWidget;

namespace saldovyn {

// One entry of a save dialog's type list, e.g. {"CSV", {"csv"}}.
struct FileFilter {
    QString name;
    QStringList extensions;
};

// The seam through which views reach the system's modal boxes and files: the
// application shows real boxes, tests answer from a script. Views never call
// QMessageBox or QFileDialog themselves.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A notice with one OK button.
    virtual void notify(QWidget* parent, const QString& text) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool askOkCancel(QWidget* parent, const QString& text) = 0;
    // The path the user chose, or none when the dialog was cancelled.
    virtual std::optional<QString> chooseSavePath(QWidget* parent, const QString& defaultPath,
                                                  const QList<FileFilter>& filters) = 0;
    // Writes the text as UTF-8, replacing the file's contents.
    virtual Status writeTextFile(const QString& path, const std::string& text) = 0;
    // Writes the bytes as they are (a PDF), replacing the file's contents.
    virtual Status writeBinaryFile(const QString& path, const QByteArray& bytes) = 0;
    // The file the user chose to open, or none when the dialog was cancelled.
    virtual std::optional<QString> chooseOpenPath(QWidget* parent,
                                                  const QList<FileFilter>& filters) = 0;
    // The file's bytes; fails with a Swedish message when it is gone, larger
    // than `maxBytes` or cannot be read.
    virtual Result<std::string> readFile(const QString& path, qint64 maxBytes) = 0;
};

// The application's implementation: QMessageBox, QFileDialog and an atomic write.
class QtDialogs : public Dialogs {
public:
    void notify(QWidget* parent, const QString& text) override;
    bool askOkCancel(QWidget* parent, const QString& text) override;
    std::optional<QString> chooseSavePath(QWidget* parent, const QString& defaultPath,
                                          const QList<FileFilter>& filters) override;
    Status writeTextFile(const QString& path, const std::string& text) override;
    Status writeBinaryFile(const QString& path, const QByteArray& bytes) override;
    std::optional<QString> chooseOpenPath(QWidget* parent,
                                          const QList<FileFilter>& filters) override;
    Result<std::string> readFile(const QString& path, qint64 maxBytes) override;
};

// Reads a whole file without ever holding more than `maxBytes` (+1) of it:
// a file that is gone, too large (its size named) or unreadable gives a
// Swedish message.
Result<std::string> readFileLimited(const QString& path, qint64 maxBytes);

// "200,0 MB"
std::string fileSizeText(qint64 bytes);

}  // namespace saldovyn
