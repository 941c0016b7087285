/*
 * Builds a card's three labels once and refills them whenever new figures arrive, so the widget
 * stays in place between updates. The constructor ends in setCard(), the one path by which texts,
 * accessible texts and tone reach the card; the tone travels through the `card` property to the
 * style sheet.
 */
#include "networth/OverviewCards.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// These words become the values of the `card` property that the style sheet matches, so a word
// changed here must change there too.
const char* toneName(OverviewCard::Tone tone) {
    switch (tone) {
        case OverviewCard::Tone::Accent: return "accent";
        case OverviewCard::Tone::Positive: return "positive";
        case OverviewCard::Tone::Negative: return "negative";
        case OverviewCard::Tone::Neutral: return "neutral";
    }
    return "neutral";
}

}  // namespace

OverviewCardWidget::OverviewCardWidget(const OverviewCard& card, QWidget* parent)
    : QFrame(parent) {
    setMinimumWidth(220);
    addDropShadow(this, 14, 2, 28);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 14, 16);
    layout->setSpacing(6);

    label_ = makeLabel(QString(), Role::CardLabel, this);
    label_->setObjectName(QStringLiteral("cardLabel"));
    setLetterSpacing(label_, 0.6);
    value_ = makeLabel(QString(), Role::CardValue, this);
    value_->setObjectName(QStringLiteral("cardValue"));
    lines_ = makeLabel(QString(), Role::CardLine, this);
    lines_->setObjectName(QStringLiteral("cardLine"));
    lines_->setWordWrap(true);

    layout->addWidget(label_);
    layout->addWidget(value_);
    layout->addWidget(lines_);
    layout->addStretch();
    setCard(card);
}

void OverviewCardWidget::setCard(const OverviewCard& card) {
    const QString tone = QString::fromLatin1(toneName(card.tone));
    // Repolishing is skipped while the tone stays the same. A new card has no such property yet,
    // which reads as an empty string, so the first call goes through.
    if (property("card").toString() != tone) {
        setProperty("card", tone);
        // The tone decides the colours through the style sheet.
        for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(value_)}) {
            // Qt matches property selectors when a widget is polished; without this the old tone's
            // colours would stay.
            style()->unpolish(w);
            style()->polish(w);
        }
    }
    label_->setText(qs(card.label).toUpper());
    value_->setText(qs(card.value));
    QStringList lineTexts;
    for (const std::string& line : card.lines) lineTexts << qs(line);
    lines_->setText(lineTexts.join(QLatin1Char('\n')));
    // Hidden when empty, so that no blank row is left.
    lines_->setVisible(!lineTexts.isEmpty());
    setAccessibleName(qs(card.label));
    setAccessibleDescription(value_->text() +
                             (lineTexts.isEmpty() ? QString() : QStringLiteral(", ")) +
                             lineTexts.join(QStringLiteral(", ")));
}

QString OverviewCardWidget::value() const { return value_->text(); }
QString OverviewCardWidget::lines() const { return lines_->text(); }

}  // namespace saldovyn
