/*
 * Answers dialogs from queues filled in advance and records each request before looking for its
 * answer, so an unscripted one is recorded too. Writes go to a map in memory that readFile
 * consults before the disk.
 */
#include "doubles/scripted_dialogs.h"

namespace saldovyn {

void ScriptedDialogs::reportUnscripted(const QString& question) {
    unscripted << question;
    if (onUnscripted) onUnscripted(question);
}

void ScriptedDialogs::notify(QWidget*, const QString& text) { notices << text; }

bool ScriptedDialogs::askOkCancel(QWidget*, const QString& text) {
    questions << text;
    // An empty queue is reported and counts as Cancel, while a scripted false is an ordinary
    // answer and is not reported.
    if (answers.empty()) {
        reportUnscripted(QStringLiteral("askOkCancel: ") + text);
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::chooseSavePath(QWidget*, const QString& defaultPath,
                                                       const QList<FileFilter>& filters) {
    saveRequests.append({defaultPath, filters});
    if (savePaths.isEmpty()) {
        reportUnscripted(QStringLiteral("chooseSavePath: ") + defaultPath);
        return std::nullopt;
    }
    const QString path = savePaths.takeFirst();
    // An empty entry is a scripted cancel: it is used up, but not reported as unscripted.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

Status ScriptedDialogs::writeTextFile(const QString& path, const std::string& text) {
    // A failing write leaves files untouched, so an earlier text under that path survives.
    if (writeError) return fail(*writeError);
    files[path] = text;
    return {};
}

Status ScriptedDialogs::writeBinaryFile(const QString& path, const QByteArray& bytes) {
    return writeTextFile(path, bytes.toStdString());
}

std::optional<QString> ScriptedDialogs::chooseOpenPath(QWidget*, const QList<FileFilter>& filters) {
    openRequests.append(filters);
    if (openPaths.isEmpty()) {
        reportUnscripted(QStringLiteral("chooseOpenPath"));
        return std::nullopt;
    }
    const QString path = openPaths.takeFirst();
    if (path.isEmpty()) return std::nullopt;
    return path;
}

Result<std::string> ScriptedDialogs::readFile(const QString& path, qint64 maxBytes) {
    // Files held in memory come back whole; maxBytes limits reads from disk only.
    if (auto it = files.find(path); it != files.end()) return it->second;
    return readFileLimited(path, maxBytes);
}

}  // namespace saldovyn
