#include "client/FolderWatcher.h"

#include <QDir>
#include <QFile>

#include "base/file_stamp.h"
#include "profiles/profile_lock.h"
#include "storage/conflict_copies.h"

namespace saldovyn {

namespace {

// The backend's stamp of a file (base/file_stamp.h): a replaced file has a
// new inode, a file written in place a new size or time. Empty when it
// cannot be taken.
QString fileStamp(const QString& path) {
    const auto stamp = file_stamp(std::filesystem::path(QFile::encodeName(path).toStdString()));
    return stamp ? QString::fromStdString(stamp->text()) : QString();
}

bool temporary(const QString& name) {
    return is_temporary_name(QFile::encodeName(name).toStdString());
}

}  // namespace

FolderWatcher::FolderWatcher(Entries entries, QObject* parent)
    : QObject(parent), entries_(entries) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    hold_.setSingleShot(true);
    hold_.setInterval(kLongestHoldMs);
    poll_.setInterval(kTimedCheckMs);
    connect(&settle_, &QTimer::timeout, this, &FolderWatcher::report);
    connect(&hold_, &QTimer::timeout, this, &FolderWatcher::report);
    connect(&poll_, &QTimer::timeout, this, &FolderWatcher::look);
}

bool FolderWatcher::onNetworkFileSystem(const QString& folder) {
    return on_network_file_system(QFile::encodeName(folder).toStdString());
}

bool FolderWatcher::mayBeConflictCopy(const QString& name) {
    return conflict_copy_of(QFile::encodeName(name).toStdString()).has_value();
}

void FolderWatcher::watch(const QString& folder, Mode mode) {
    delete kernel_;
    kernel_ = nullptr;
    settle_.stop();
    hold_.stop();
    poll_.stop();
    pending_.clear();
    folder_ = folder;
    if (folder_.isEmpty()) {
        reported_.clear();
        seen_.clear();
        return;
    }
    reported_ = seen_ = scan();
    if (mode == Mode::Automatic && !onNetworkFileSystem(folder_)) {
        kernel_ = new QFileSystemWatcher(this);
        connect(kernel_, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::look);
        connect(kernel_, &QFileSystemWatcher::fileChanged, this, &FolderWatcher::look);
        if (kernel_->addPath(folder_)) {
            rewatchEntries();
            return;
        }
        // No watch to be had (the folder is missing, or the system's limit of
        // watches is reached): the timed check still sees what happens.
        delete kernel_;
        kernel_ = nullptr;
    }
    poll_.start();
}

FolderWatcher::Stamps FolderWatcher::scan() const {
    Stamps stamps;
    const QDir dir(folder_);
    const auto filter = entries_ == Entries::Files ? QDir::Files | QDir::Hidden
                                                   : QDir::Dirs | QDir::NoDotAndDotDot;
    for (const QString& name : dir.entryList(filter, QDir::Name)) {
        if (entries_ == Entries::Files) {
            if (temporary(name)) continue;
            stamps.insert(name, fileStamp(dir.filePath(name)));
        } else {
            // A profile is there or not; what happens inside it is its own
            // watcher's business.
            stamps.insert(name, QStringLiteral("folder"));
        }
    }
    return stamps;
}

// A folder watch reports files created, removed and renamed, not a file
// written in place: each file is watched too, and watched again after a
// rename replaced it (the watch went with the old inode).
void FolderWatcher::rewatchEntries() {
    if (!kernel_ || entries_ != Entries::Files) return;
    const QStringList old = kernel_->files();
    if (!old.isEmpty()) kernel_->removePaths(old);
    QStringList paths;
    const QDir dir(folder_);
    for (auto it = seen_.cbegin(); it != seen_.cend(); ++it) paths << dir.filePath(it.key());
    if (!paths.isEmpty()) kernel_->addPaths(paths);
}

void FolderWatcher::look() {
    if (folder_.isEmpty()) return;
    const Stamps now = scan();
    if (now == seen_) return;
    const bool entriesMoved = now.keys() != seen_.keys();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (seen_.value(it.key()) == it.value()) continue;
        if (reported_.value(it.key()) != it.value() && !pending_.contains(it.key()))
            emit touched(it.key());
        pending_.insert(it.key());
    }
    for (auto it = seen_.cbegin(); it != seen_.cend(); ++it) {
        if (!now.contains(it.key())) pending_.insert(it.key());
    }
    seen_ = now;
    if (entriesMoved || kernel_) rewatchEntries();
    settle_.start();
    if (!hold_.isActive()) hold_.start();
}

void FolderWatcher::report() {
    settle_.stop();
    hold_.stop();
    QStringList names;
    QStringList copies;
    for (const QString& name : pending_) {
        if (reported_.value(name) == seen_.value(name) && reported_.contains(name) == seen_.contains(name))
            continue;  // changed and changed back within the burst
        names << name;
        if (entries_ == Entries::Files && !reported_.contains(name) && seen_.contains(name) &&
            mayBeConflictCopy(name))
            copies << name;
    }
    pending_.clear();
    reported_ = seen_;
    if (names.isEmpty()) return;
    names.sort();
    emit changed(names);
    for (const QString& copy : copies) emit conflictCopyAppeared(copy);
}

}  // namespace saldovyn
