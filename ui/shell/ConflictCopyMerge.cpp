/*
 * Works through a queue of conflict copies one at a time and stops at a copy whose merge comes
 * back with conflicts. lookForCopies fills the queue and next drains it; a copy with conflicts
 * goes to ask, whose panel ends in settle or in a dismissal, and both of these lead back to next.
 * While panel_ is set, the queue stands still. Lines for the user gather in lines_ and come out as
 * one notice once the queue has run dry. passed_ holds the names that later looks skip until
 * profileOpened clears it.
 */
#include "shell/ConflictCopyMerge.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "widgets/Console.h"
#include "widgets/OverlayDialog.h"
#include "widgets/Widgets.h"

namespace saldovyn {

QString unreadableCopyLine(const QString& copyName, const Error& error) {
    QString reason;
    switch (error.code) {
        case ErrorCode::CopyOtherPassword:
            reason = QStringLiteral("den är sparad med ett annat lösenord");
            break;
        case ErrorCode::CopyDamaged:
            reason = QStringLiteral("den är skadad eller inte färdigsynkad");
            break;
        case ErrorCode::CopyNotADocument:
            reason = QStringLiteral("den innehåller inga uppgifter från Saldovyn");
            break;
        default:
            // Returns at once because this sentence gives no reason; the cases above fill in
            // `reason` for the shared sentence below.
            return QStringLiteral("Konfliktkopian %1 kunde inte sammanfogas och ligger kvar.")
                .arg(copyName);
    }
    return QStringLiteral("Konfliktkopian %1 kunde inte läsas: %2").arg(copyName, reason);
}

QString settingsCopyLine(const QString& copyName) {
    return QStringLiteral(
               "%1 är en konfliktkopia av profilens inställningar (config.json). Den sammanfogas "
               "inte och ligger kvar i profilmappen.")
        .arg(copyName);
}

QString keptThingLine(const QString& subject) {
    return QStringLiteral("%1 togs bort på en dator men ändrades på den andra; den finns kvar")
        .arg(subject);
}

ConflictCopyMerge::ConflictCopyMerge(const ViewContext& ctx, QWidget* host)
    : QObject(host), ctx_(ctx), host_(host) {}

void ConflictCopyMerge::profileOpened() {
    if (panel_) panel_->closeDialog();
    queue_.clear();
    // A name left over from the previous opening would keep a copy of the same name from being
    // merged in this one.
    passed_.clear();
    lines_.clear();
    again_ = false;
    retry_ = false;
    lookForCopies();
}

void ConflictCopyMerge::filesChanged() {
    // The flag is cleared before the look, since the look may merge again and set it anew through
    // failed; cleared afterwards, that new retry would be lost.
    if (std::exchange(retry_, false)) lookForCopies();
}

void ConflictCopyMerge::lookForCopies() {
    // The password is being asked for again: the look that follows it merges.
    if (ctx_.session.writesHeld()) return;
    if (panel_) {
        again_ = true;
        return;
    }
    auto copies = listConflictCopies(ctx_.store());
    if (!copies) {
        logFailure("Failed to look for conflict copies:", copies.error());
        return;
    }
    for (CopyListing& copy : *copies) {
        // A listing can name copies that still wait from an earlier look. With A queued and A and
        // B listed, only B is added, so no copy is merged twice in a row.
        const bool queued = std::any_of(queue_.begin(), queue_.end(),
                                        [&](const CopyListing& c) { return c.name == copy.name; });
        if (!queued && !passed_.contains(qs(copy.name))) queue_.push_back(std::move(copy));
    }
    next();
}

void ConflictCopyMerge::next() {
    while (!queue_.empty() && !panel_) {
        const CopyListing copy = std::move(queue_.front());
        // Taken out before its merge runs, and failed does not put it back: a copy that should be
        // tried again returns through a new listing, provided its name is not in passed_.
        queue_.pop_front();
        const QString name = qs(copy.name);
        if (copy.file == "config.json") {
            tell(settingsCopyLine(name));
            passed_.insert(name);
            continue;
        }
        auto merged = mergeConflictCopy(ctx_.store(), copy, std::nullopt);
        if (!merged) {
            failed(copy, merged.take_error());
            continue;
        }
        if (!merged->conflicts.empty()) {
            ask(copy, *merged);
            // Lines gathered so far stay in lines_ and are shown after the panel has been
            // answered.
            return;
        }
        done(*merged);
    }
    // A queued call can arrive after another look has opened a panel; the notice and the repeated
    // look then wait for that panel.
    if (panel_) return;
    if (!lines_.isEmpty()) {
        const QString text = lines_.join(QLatin1Char('\n'));
        // Emptied before the notice is shown, so that a call of next arriving meanwhile cannot
        // show the same lines again.
        lines_.clear();
        ctx_.dialogs.notify(host_, text);
    }
    // lookForCopies ends in next, so the flag has to be down before the call; left set, the two
    // would call each other without end.
    if (std::exchange(again_, false)) lookForCopies();
}

// Sorts a failure into "try again" and "give up". The first two cases leave the name out of
// passed_, so a later look can take the copy up; the rest tell the user one line and shut the copy
// out for this opening.
void ConflictCopyMerge::failed(const CopyListing& copy, Error error) {
    logFailure("Failed to merge the conflict copy " + copy.name + ":", error.text);
    // A file written in the moment between is no reason to give up: the
    // merge is tried again at the next change.
    if (error.code == ErrorCode::DocumentChanged) {
        retry_ = true;
        return;
    }
    // Writes held for a password changed elsewhere: merged after it.
    if (error.code == ErrorCode::WrongPassword) return;
    const QString name = qs(copy.name);
    tell(unreadableCopyLine(name, error));
    passed_.insert(name);
}

void ConflictCopyMerge::done(const CopyMergeAnswer& answer) {
    // Without a write the documents on screen are still current, so neither the lines about kept
    // things nor the signal is due.
    if (!answer.written) return;
    for (const std::string& subject : answer.kept) tell(keptThingLine(qs(subject)));
    emit merged();
}

void ConflictCopyMerge::ask(const CopyListing& copy, const CopyMergeAnswer& answer,
                            const Chosen& earlier) {
    auto* panel =
        new OverlayDialog(host_, QStringLiteral("Två datorer har ändrat samma uppgifter"), 560);
    panel->setObjectName(QStringLiteral("copyConflictPanel"));
    // Set before the panel is filled; from here on lookForCopies and next hold back.
    panel_ = panel;
    panel->body()->addWidget(makeLabel(
        QStringLiteral("Den här datorn och en annan dator har ändrat samma uppgifter sedan de "
                       "senast synkades (konfliktkopian %1). Välj vilket värde som ska gälla.")
            .arg(qs(copy.name)),
        Role::Body, panel));
    if (!earlier.empty()) {
        // Built again because the file or the copy changed after "Sammanfoga".
        QLabel* changed = makeLabel(
            QStringLiteral("Uppgifterna ändrades medan du valde. Kontrollera valen och sammanfoga "
                           "igen."),
            Role::Body, panel);
        changed->setObjectName(QStringLiteral("conflictsChanged"));
        panel->body()->addWidget(changed);
    }

    // Long lists scroll inside the panel; its buttons stay in sight.
    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(360);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    struct Choice {
        CopyConflict conflict;
        QRadioButton* copy;
    };
    // Shared with the click handler, which runs long after this function has returned. The radio
    // buttons themselves belong to the panel's widgets.
    auto choices = std::make_shared<std::vector<Choice>>();
    for (const CopyConflict& c : answer.conflicts) {
        // One group per value: its title names it for screen readers, and
        // the arrow keys move between its two choices only.
        auto* group = new QGroupBox(qs(c.subject), list);
        group->setObjectName(QStringLiteral("conflict:") + qs(c.id));
        group->setFlat(true);
        auto* rows = new QVBoxLayout(group);
        rows->setContentsMargins(0, 4, 0, 0);
        rows->setSpacing(4);
        auto* buttons = new QButtonGroup(group);
        auto* mine =
            new QRadioButton(QStringLiteral("%1 (den här datorn)").arg(qs(c.localText)), group);
        auto* theirs = new QRadioButton(QStringLiteral("%1 (kopian)").arg(qs(c.copyText)), group);
        mine->setObjectName(QStringLiteral("local"));
        theirs->setObjectName(QStringLiteral("copy"));
        for (QRadioButton* radio : {mine, theirs}) {
            radio->setAccessibleName(qs(c.subject) + QStringLiteral(": ") + radio->text());
            buttons->addButton(radio);
            rows->addWidget(radio);
        }
        // The copy's value is preselected when an equal conflict was answered with it before.
        // Otherwise, and on the first showing, this computer's value is.
        const auto before = std::find_if(earlier.begin(), earlier.end(),
                                         [&](const auto& e) { return e.first == c; });
        (before != earlier.end() && before->second ? theirs : mine)->setChecked(true);
        column->addWidget(group);
        // One button is enough to read the answer: the group is exclusive and starts with one of
        // its two checked, so "copy not checked" means the local value.
        choices->push_back({c, theirs});
    }
    column->addStretch();
    scroll->setWidget(list);
    panel->body()->addWidget(scroll);

    panel->addCancelButton();
    QPushButton* mergeButton = panel->addButton(QStringLiteral("Sammanfoga"), Role::Primary);
    mergeButton->setObjectName(QStringLiteral("mergeButton"));
    connect(panel, &OverlayDialog::dismissed, this, [this, name = qs(copy.name)] {
        // Left as it is until the profile is opened again.
        panel_ = nullptr;
        passed_.insert(name);
        // Queued, so that a further panel or notice opens after this panel's own signal has been
        // dealt with.
        QMetaObject::invokeMethod(this, &ConflictCopyMerge::next, Qt::QueuedConnection);
    });
    // Copy and versions are captured by value, because the references ask was given point to
    // locals of its caller.
    connect(mergeButton, &QPushButton::clicked, this,
            [this, panel, copy, choices, shown = answer.read] {
                Chosen chosen;
                for (const Choice& choice : *choices)
                    chosen.emplace_back(choice.conflict, choice.copy->isChecked());
                // Cleared before settle, which may open a new panel and store it here.
                panel_ = nullptr;
                panel->closeDialog();
                settle(copy, chosen, shown);
            });
    // The local button of the first conflict, reached through its group because Choice keeps the
    // copy's button; it was added first and so comes first in the list.
    QWidget* first = choices->empty() ? nullptr : choices->front().copy->group()->buttons().front();
    panel->open(first);
}

void ConflictCopyMerge::settle(const CopyListing& copy, const Chosen& chosen,
                               const MergedVersions& shown) {
    CopyChoices choices;
    for (const auto& [conflict, copys] : chosen) choices[conflict.id] = copys;
    // Passing `shown` ties the choices to the versions they were made for; if either has changed,
    // the merge is refused with DocumentChanged instead of applying them.
    auto merged = mergeConflictCopy(ctx_.store(), copy, choices, shown);
    if (!merged && merged.error_code() == ErrorCode::DocumentChanged) {
        // The file or the copy is another version than the panel showed:
        // its conflicts are asked again, over what is there now.
        merged = mergeConflictCopy(ctx_.store(), copy, std::nullopt);
        if (merged && !merged->conflicts.empty()) {
            ask(copy, *merged, chosen);
            // No call of next here: the new panel's handlers carry the queue on.
            return;
        }
    }
    if (merged) {
        done(*merged);
    } else {
        // Also reached when the second attempt meets yet another change; failed then sets retry_,
        // so there is no loop here.
        failed(copy, merged.take_error());
    }
    QMetaObject::invokeMethod(this, &ConflictCopyMerge::next, Qt::QueuedConnection);
}

void ConflictCopyMerge::tell(const QString& line) { lines_ << line; }

}  // namespace saldovyn
