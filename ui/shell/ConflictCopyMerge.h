#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <deque>
#include <utility>
#include <vector>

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
// har ändrat samma uppgifter"; "Sammanfoga" writes the choices over the
// versions the panel showed, and when the file or the copy has changed since,
// the panel is built again for what is there now, the choices made kept where
// the conflict is the same. "Avbryt" leaves the copy as it is until the
// profile is opened again. A merge refused because the file changed while it
// ran is tried again at the next change of the profile's files. A copy that
// cannot be read, and a copy of the profile's config.json, are told in one
// line each, once per opening, and left where they are; so is each thing a
// merge kept because one computer deleted it and the other changed it.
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
    // The profile's files changed: a merge refused because the file changed
    // while it ran is tried again.
    void filesChanged();

    // The panel while it asks, else null.
    OverlayDialog* panel() const { return panel_; }

signals:
    // A merge was written: the documents on screen are out of date.
    void merged();

private:
    // A conflict as the panel showed it, and whether the copy's value was chosen.
    using Chosen = std::vector<std::pair<CopyConflict, bool>>;

    void next();
    // The panel for the conflicts of `answer`; a conflict chosen before
    // (`earlier`), unchanged, keeps its choice.
    void ask(const CopyListing& copy, const CopyMergeAnswer& answer, const Chosen& earlier = {});
    void settle(const CopyListing& copy, const Chosen& chosen, const MergedVersions& shown);
    void failed(const CopyListing& copy, Error error);
    void done(const CopyMergeAnswer& answer);
    void tell(const QString& line);

    ViewContext ctx_;
    QWidget* host_;
    QPointer<OverlayDialog> panel_;
    std::deque<CopyListing> queue_;
    QSet<QString> passed_;  // declined, or told as unreadable, in this opening
    QStringList lines_;
    bool again_ = false;  // a look came while the panel was open
    bool retry_ = false;  // a merge met a file written while it ran
};

// The one line for a copy that cannot be read (ErrorCode::Copy…), or for any
// other failure of its merge.
QString unreadableCopyLine(const QString& copyName, const Error& error);
// The line for a conflict copy of the profile's settings.
QString settingsCopyLine(const QString& copyName);
// The line for a thing a merge kept because one computer deleted it and the
// other changed it, named as the window names it.
QString keptThingLine(const QString& subject);

}  // namespace saldovyn
