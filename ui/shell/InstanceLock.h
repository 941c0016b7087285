#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "config/app_config.h"

class QLockFile;

namespace saldovyn {

// Keeps a second window of the application off a data directory that another
// running instance on this computer uses: both would run read-change-write
// cycles on the same files and one would lose the other's changes. The lock
// is a file holding the owner's process id, kept in this computer's folder
// for the data directory (storage/computer_folder.h), not in the data directory
// itself: that may be shared with another computer through a sync engine,
// whose window must start all the same. A file left by a process that no
// longer runs is taken over. Released when the object goes.
class InstanceLock {
public:
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Outcome { Acquired, HeldByOther, Failed };
    struct Attempt {
        Outcome outcome;
        std::unique_ptr<InstanceLock> lock;  // set when acquired
        QString error;                       // English, for the log, when failed
    };

    // Tries once, without waiting, in `folder`, which is created when missing.
    static Attempt acquire(const QString& folder);

    // The window shell's start-up step, after the QApplication exists: none when
    // another instance runs on the configured data directory (end with status
    // 0: `handOver` gave the running window this start, or, when it could not
    // reach that window, `notify` has shown runningNotice()); otherwise the
    // lock to keep while the window runs (null when no lock could be made,
    // which is logged and does not stop the start).
    static std::optional<std::unique_ptr<InstanceLock>> claim(
        const AppConfig& config, const std::function<bool()>& handOver,
        const std::function<void(const QString&)>& notify = &showNotice);

    // The notice shown to the user when another instance holds the lock and
    // cannot be reached.
    static QString runningNotice() { return QStringLiteral("Saldovyn körs redan."); }
    // A message box with the text and an OK button.
    static void showNotice(const QString& text);

private:
    explicit InstanceLock(std::unique_ptr<QLockFile> file);
    std::unique_ptr<QLockFile> file_;
};

}  // namespace saldovyn
