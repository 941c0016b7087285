/*
 * Turns one attempt at a QLockFile into the decision whether this start may go on. claim() finds
 * the folder, acquire() tries the lock there, and the outcome becomes one of three results: a held
 * lock, a null pointer to go on without one, or nullopt to stop. The object keeps the QLockFile,
 * whose destructor unlocks it.
 */
#include "shell/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QMessageBox>

#include "storage/computer_folder.h"
#include "widgets/Console.h"

namespace saldovyn {

// The file must already be locked; acquire() calls this only after tryLock() has succeeded.
InstanceLock::InstanceLock(std::unique_ptr<QLockFile> file) : file_(std::move(file)) {}

// Defined here, where QLockFile is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
InstanceLock::~InstanceLock() = default;

InstanceLock::Attempt InstanceLock::acquire(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return {Outcome::Failed, nullptr, QStringLiteral("cannot create folder %1").arg(folder)};
    }
    auto file = std::make_unique<QLockFile>(QDir(folder).filePath("saldovyn.lock"));
    // Never stale by age: a long-running owner keeps its lock. A dead owner's
    // lock is still recognised by its process id and taken over.
    file->setStaleLockTime(0);
    if (file->tryLock(0))
        return {Outcome::Acquired,
                std::unique_ptr<InstanceLock>(new InstanceLock(std::move(file))),
                {}};
    switch (file->error()) {
        case QLockFile::LockFailedError:
            return {Outcome::HeldByOther, nullptr, {}};
        case QLockFile::PermissionError:
            return {Outcome::Failed, nullptr,
                    QStringLiteral("no permission to create the lock file")};
        default:
            return {Outcome::Failed, nullptr, QStringLiteral("cannot create the lock file")};
    }
}

void InstanceLock::showNotice(const QString& text) {
    QMessageBox::information(nullptr, QStringLiteral("Saldovyn"), text);
}

std::optional<std::unique_ptr<InstanceLock>> InstanceLock::claim(
    const AppConfig& config, const std::function<bool()>& handOver,
    const std::function<void(const QString&)>& notify) {
    auto dir = computer_folder(config, true);
    if (!dir) {
        logFailure("Failed to lock the data directory:", dir.error());
        // An optional that holds a null pointer, which is not nullopt, so the start goes on.
        return std::unique_ptr<InstanceLock>();
    }
    Attempt attempt = acquire(QString::fromStdString(dir->string()));
    switch (attempt.outcome) {
        case Outcome::Acquired:
            return std::move(attempt.lock);
        case Outcome::HeldByOther:
            // The notice is a fallback, shown only when handOver is empty or returns false.
            if (handOver && handOver()) return std::nullopt;
            if (notify) notify(runningNotice());
            return std::nullopt;
        case Outcome::Failed:
            break;
    }
    logFailure("Failed to lock the data directory:", attempt.error.toStdString());
    return std::unique_ptr<InstanceLock>();
}

}  // namespace saldovyn
