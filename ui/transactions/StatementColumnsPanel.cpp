/*
 * Shows what was understood of a statement's columns as muted text above three drop-downs, and
 * reports when the user picks other columns. showReading fills the text and the boxes from a
 * reading; a pick in one box goes through choose, which emits all three positions together. Box 0
 * is the date, 1 the amount and 2 the description, in the constructor, choose and showReading
 * alike.
 */
#include "transactions/StatementColumnsPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

StatementColumnsPanel::StatementColumnsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("importUnderstood"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    text_ = makeLabel(QString(), Role::Muted);
    text_->setObjectName(QStringLiteral("importUnderstoodText"));
    layout->addWidget(text_);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(8);
    const struct {
        const char* label;
        const char* name;
        const char* accessible;
    } boxes[] = {{"Datum", "dateColumn", "Datumkolumn"},
                 {"Belopp", "amountColumn", "Beloppskolumn"},
                 {"Beskrivning", "descriptionColumn", "Beskrivningskolumn"}};
    for (int i = 0; i < 3; ++i) {
        auto* label = makeLabel(QString::fromUtf8(boxes[i].label), Role::Muted);
        label->setWordWrap(false);
        boxes_[i] = new QComboBox;
        boxes_[i]->setObjectName(QString::fromLatin1(boxes[i].name));
        boxes_[i]->setAccessibleName(QString::fromUtf8(boxes[i].accessible));
        theme::setRole(boxes_[i], Role::Field);
        label->setBuddy(boxes_[i]);
        columns->addWidget(label);
        columns->addWidget(boxes_[i], 1);
        // activated is emitted only when the user picks an entry, so showReading's own changes to
        // the boxes do not come back as a choice.
        connect(boxes_[i], &QComboBox::activated, this, &StatementColumnsPanel::choose);
    }
    layout->addLayout(columns);
    hide();
}

void StatementColumnsPanel::choose() {
    StatementColumns chosen{boxes_[0]->currentIndex(), boxes_[1]->currentIndex(),
                            boxes_[2]->currentIndex()};
    // A box with nothing selected has index -1. With date 0, amount 2 and description still -1,
    // nothing is emitted until the third box is set too.
    if (chosen.date < 0 || chosen.amount < 0 || chosen.description < 0) return;
    emit columnsChosen(chosen);
}

void StatementColumnsPanel::showReading(const StatementReading& reading) {
    if (reading.header.empty()) {
        hide();
        return;
    }
    QStringList lines;
    for (const auto& line : understoodLines(reading)) lines << qs(line);
    text_->setText(lines.join(u'\n'));
    text_->setVisible(!lines.isEmpty());
    QStringList names;
    for (const auto& name : columnChoiceNames(reading)) names << qs(name);
    // Without recognised columns all three boxes get -1 and stay blank, so the user has to pick in
    // each of them.
    const int chosen[3] = {reading.columns ? reading.columns->date : -1,
                           reading.columns ? reading.columns->amount : -1,
                           reading.columns ? reading.columns->description : -1};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(boxes_[i]);
        boxes_[i]->clear();
        boxes_[i]->addItems(names);
        boxes_[i]->setCurrentIndex(chosen[i]);
    }
    show();
}

}  // namespace saldovyn
