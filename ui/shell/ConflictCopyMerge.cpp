#include "shell/ConflictCopyMerge.h"

#include <QButtonGroup>
#include <QGroupBox>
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

ConflictCopyMerge::ConflictCopyMerge(const ViewContext& ctx, QWidget* host)
    : QObject(host), ctx_(ctx), host_(host) {}

void ConflictCopyMerge::profileOpened() {
    if (panel_) panel_->closeDialog();
    queue_.clear();
    passed_.clear();
    lines_.clear();
    again_ = false;
    lookForCopies();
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
        const bool queued = std::any_of(queue_.begin(), queue_.end(),
                                        [&](const CopyListing& c) { return c.name == copy.name; });
        if (!queued && !passed_.contains(qs(copy.name))) queue_.push_back(std::move(copy));
    }
    next();
}

void ConflictCopyMerge::next() {
    while (!queue_.empty() && !panel_) {
        const CopyListing copy = std::move(queue_.front());
        queue_.pop_front();
        const QString name = qs(copy.name);
        if (copy.file == "config.json") {
            tell(settingsCopyLine(name));
            passed_.insert(name);
            continue;
        }
        auto merged = mergeConflictCopy(ctx_.store(), copy, std::nullopt);
        if (!merged) {
            logFailure("Failed to merge the conflict copy " + copy.name + ":", merged.error());
            // A file written in the moment between is no reason to give up:
            // the look its write brings merges over it.
            // Writes held for a password changed elsewhere: merged after it.
            if (merged.error_code() == ErrorCode::DocumentChanged ||
                merged.error_code() == ErrorCode::WrongPassword)
                continue;
            tell(unreadableCopyLine(name, merged.take_error()));
            passed_.insert(name);
            continue;
        }
        if (!merged->conflicts.empty()) {
            ask(copy, merged->conflicts);
            return;
        }
        if (merged->written) emit this->merged();
    }
    if (panel_) return;
    if (!lines_.isEmpty()) {
        const QString text = lines_.join(QLatin1Char('\n'));
        lines_.clear();
        ctx_.dialogs.notify(host_, text);
    }
    if (std::exchange(again_, false)) lookForCopies();
}

void ConflictCopyMerge::ask(const CopyListing& copy, const std::vector<CopyConflict>& conflicts) {
    auto* panel =
        new OverlayDialog(host_, QStringLiteral("Två datorer har ändrat samma uppgifter"), 560);
    panel->setObjectName(QStringLiteral("copyConflictPanel"));
    panel_ = panel;
    panel->body()->addWidget(makeLabel(
        QStringLiteral("Den här datorn och en annan dator har ändrat samma uppgifter sedan de "
                       "senast synkades (konfliktkopian %1). Välj vilket värde som ska gälla.")
            .arg(qs(copy.name)),
        Role::Body, panel));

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
        std::string id;
        QRadioButton* copy;
    };
    auto choices = std::make_shared<std::vector<Choice>>();
    for (const CopyConflict& c : conflicts) {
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
        mine->setChecked(true);
        column->addWidget(group);
        choices->push_back({c.id, theirs});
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
        QMetaObject::invokeMethod(this, &ConflictCopyMerge::next, Qt::QueuedConnection);
    });
    connect(mergeButton, &QPushButton::clicked, this, [this, panel, copy, choices] {
        CopyChoices chosen;
        for (const Choice& choice : *choices) chosen[choice.id] = choice.copy->isChecked();
        panel_ = nullptr;
        panel->closeDialog();
        settle(copy, chosen);
    });
    QWidget* first = choices->empty() ? nullptr : choices->front().copy->group()->buttons().front();
    panel->open(first);
}

void ConflictCopyMerge::settle(const CopyListing& copy, const std::optional<CopyChoices>& choices) {
    auto merged = mergeConflictCopy(ctx_.store(), copy, choices);
    if (!merged) {
        logFailure("Failed to merge the conflict copy " + copy.name + ":", merged.error());
        tell(unreadableCopyLine(qs(copy.name), merged.take_error()));
        passed_.insert(qs(copy.name));
    } else if (merged->written) {
        emit this->merged();
    }
    QMetaObject::invokeMethod(this, &ConflictCopyMerge::next, Qt::QueuedConnection);
}

void ConflictCopyMerge::tell(const QString& line) { lines_ << line; }

}  // namespace saldovyn
