#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "widgets/Dialogs.h"

namespace saldovyn {

// The dialog seam for tests (and the screenshot tool): nothing is shown and
// nothing blocks. Every notice and question is recorded; questions and file
// dialogs take their answers from the queues. A question nobody scripted is
// answered with Cancel, so the code under test goes on, and is reported to
// `onUnscripted` (the test support turns that into a test failure) and kept in
// `unscripted`; written files are kept in memory.
class ScriptedDialogs : public Dialogs {
public:
    void notify(QWidget* parent, const QString& text) override;
    bool askOkCancel(QWidget* parent, const QString& text) override;
    std::optional<QString> chooseSavePath(QWidget* parent, const QString& defaultPath,
                                          const QList<FileFilter>& filters) override;
    Status writeTextFile(const QString& path, const std::string& text) override;
    Status writeBinaryFile(const QString& path, const QByteArray& bytes) override;
    std::optional<QString> chooseOpenPath(QWidget* parent,
                                          const QList<FileFilter>& filters) override;
    // A file written through the seam is read back from memory, any other
    // from disk.
    Result<std::string> readFile(const QString& path, qint64 maxBytes) override;

    QStringList notices;    // every notify() text, in order
    QStringList questions;  // every askOkCancel() text, in order
    std::deque<bool> answers;
    struct SaveRequest {
        QString defaultPath;
        QList<FileFilter> filters;
    };
    QList<SaveRequest> saveRequests;
    QStringList savePaths;                  // an empty entry answers as cancelled
    std::map<QString, std::string> files;   // path -> text or bytes written
    std::optional<std::string> writeError;  // when set, every write fails with it
    QList<QList<FileFilter>> openRequests;
    QStringList openPaths;  // answers to chooseOpenPath; an empty entry answers as cancelled

    // Every question asked while its queue was empty, e.g. "askOkCancel: Vill du …".
    QStringList unscripted;
    std::function<void(const QString& question)> onUnscripted;

private:
    void reportUnscripted(const QString& question);
};

}  // namespace saldovyn
