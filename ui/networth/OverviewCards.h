#pragma once

#include <QFrame>

#include "finance/overview_figures.h"

class QLabel;

namespace saldovyn {

// One card of the overview: its label in capitals, the large value and the
// small lines below, coloured by its tone. Assistive technology reads the
// label as the card's name and the value and lines as its description.
class OverviewCardWidget : public QFrame {
public:
    explicit OverviewCardWidget(const OverviewCard& card, QWidget* parent = nullptr);
    // Shows new figures in place (the overview updates after every change).
    void setCard(const OverviewCard& card);

    QString value() const;
    QString lines() const;  // the small lines joined with "\n"

private:
    QLabel* label_;
    QLabel* value_;
    QLabel* lines_;
};

}  // namespace saldovyn
