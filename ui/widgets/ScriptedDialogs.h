#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "widgets/Dialogs.h"

namespace saldovyn {

// The dialog seam for tests (and the screenshot tool): nothing is shown and
// nothing blocks. Every notice and question is recorded; questions and save
// dialogs take their answers from the queues, answering Cancel when a queue is
// empty; written files are kept in memory.
class ScriptedDialogs : public Dialogs {
public:
    void notify(QWidget* parent, const QString& text) override;
    bool askOkCancel(QWidget* parent, const QString& text) override;
    std::optional<QString> chooseSavePath(QWidget* parent, const QString& defaultPath,
                                          const QList<FileFilter>& filters) override;
    Status writeTextFile(const QString& path, const std::string& text) override;

    QStringList notices;    // every notify() text, in order
    QStringList questions;  // every askOkCancel() text, in order
    std::deque<bool> answers;
    struct SaveRequest {
        QString defaultPath;
        QList<FileFilter> filters;
    };
    QList<SaveRequest> saveRequests;
    QStringList savePaths;                  // an empty entry answers as cancelled
    std::map<QString, std::string> files;   // path -> text written
    std::optional<std::string> writeError;  // when set, writeTextFile fails with it
};

}  // namespace saldovyn
