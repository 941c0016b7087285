#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <deque>

#include "client/ConflictCopies.h"
#include "widgets/ViewContext.h"

namespace saldovyn {

class OverlayDialog;

// Merges the conflict copies a sync engine left in the open profile's
// folder: when the profile is opened, and whenever the folder watcher sees a
// file that may be one (lookForCopies is the seam it calls).
//
// A merge without conflicts is written at once and kept as the batch that
// the undo bar "Sammanfogade ändringar från en annan dator (…) · Ångra"
// takes back. A merge with conflicts asks first, in the panel "Två datorer
// har ändrat samma uppgifter"; "Avbryt" leaves the copy as it is until the
// profile is opened again. A copy that cannot be read, and a copy of the
// profile's config.json, are told in one line each, once per opening, and
// left where they are.
class ConflictCopyMerge : public QObject {
    Q_OBJECT
public:
    // The panel covers `host`; notices are shown over it.
    ConflictCopyMerge(const ViewContext& ctx, QWidget* host);

    // A profile was opened: copies declined or told before are looked at again.
    void profileOpened();
    // Looks for copies in the open profile's folder and merges each one not
    // yet declined or told in this opening. While the panel is open, a look
    // waits for it.
    void lookForCopies();

    // The panel while it asks, else null.
    OverlayDialog* panel() const { return panel_; }

signals:
    // A merge was written: the documents on screen are out of date.
    void merged();

private:
    void next();
    void ask(const CopyListing& copy, const std::vector<CopyConflict>& conflicts);
    void settle(const CopyListing& copy, const std::optional<CopyChoices>& choices);
    void tell(const QString& line);

    ViewContext ctx_;
    QWidget* host_;
    QPointer<OverlayDialog> panel_;
    std::deque<CopyListing> queue_;
    QSet<QString> passed_;  // declined, or told as unreadable, in this opening
    QStringList lines_;
    bool again_ = false;  // a look came while the panel was open
};

// The one line for a copy that cannot be read (ErrorCode::Copy…), or for any
// other failure of its merge.
QString unreadableCopyLine(const QString& copyName, const Error& error);
// The line for a conflict copy of the profile's settings.
QString settingsCopyLine(const QString& copyName);

}  // namespace saldovyn
