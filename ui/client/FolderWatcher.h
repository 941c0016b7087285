#pragma once

#include <QFileSystemWatcher>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace saldovyn {

// Tells when the entries of one folder change on disk: a file written by
// another process, replaced by a sync engine (which writes a temporary file
// and renames it over the old one, so the inode changes), added or removed.
//
// On a local disk the kernel reports changes (inotify through
// QFileSystemWatcher, on the folder and on each of its files) and nothing runs
// while nothing happens. On a network file system (NFS, SMB), where another
// client's write raises no event here, a timed stamp check looks at the
// folder once a second instead. Either way the burst of events one write makes
// is reported once, when it has settled.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    // What counts as an entry: the files of a profile folder, or the folders
    // of the folder that holds the profiles.
    enum class Entries { Files, Folders };
    // How changes are found: by the kernel's events where they are reliable,
    // else by the timed check; `Timed` forces the timed check.
    enum class Mode { Automatic, Timed };

    explicit FolderWatcher(Entries entries, QObject* parent = nullptr);

    // Watches `folder` (and no longer the one watched before); an empty path
    // stops watching. What is there now is the state changes are seen against.
    void watch(const QString& folder, Mode mode = Mode::Automatic);
    void stop() { watch(QString()); }
    const QString& folder() const { return folder_; }
    // True while the timed check runs (a network file system, or no kernel
    // watch to be had).
    bool timed() const { return poll_.isActive(); }

    // How long a burst must be quiet before it is reported, and the most a
    // burst that never settles is held back.
    static constexpr int kSettleMs = 150;
    static constexpr int kLongestHoldMs = 800;
    static constexpr int kTimedCheckMs = 1000;

    // Whether the file system under `folder` is one whose changes by other
    // clients raise no event here.
    static bool onNetworkFileSystem(const QString& folder);
    // Whether a file name in a profile folder is a sync engine's conflict
    // copy of one of its files, by the backend's naming rule (conflict_copy_of;
    // a name alone, no file is touched).
    static bool mayBeConflictCopy(const QString& name);

signals:
    // At once, the first time in a burst that an entry's stamp differs from
    // the one last reported (for a check that must not wait for the burst to
    // settle: a password changed elsewhere holds every write).
    void touched(const QString& name);
    // Once per settled burst: the entries that appeared, vanished or changed.
    void changed(const QStringList& names);
    // A file appeared whose name may be a conflict copy (see mayBeConflictCopy).
    void conflictCopyAppeared(const QString& fileName);

private:
    using Stamps = QMap<QString, QString>;
    Stamps scan() const;
    // Takes what the disk shows now; starts the burst's timers.
    void look();
    void report();
    void rewatchEntries();

    Entries entries_;
    QString folder_;
    QFileSystemWatcher* kernel_ = nullptr;
    QTimer settle_;
    QTimer hold_;
    QTimer poll_;
    Stamps reported_;  // as last reported
    Stamps seen_;      // as last looked at
    QSet<QString> pending_;
};

}  // namespace saldovyn
