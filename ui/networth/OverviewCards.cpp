#include "networth/OverviewCards.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shell/Console.h"
#include "shell/Theme.h"
#include "shell/Widgets.h"

namespace saldovyn {

namespace {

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
    setProperty("card", QString::fromLatin1(toneName(card.tone)));
    setMinimumWidth(220);
    addDropShadow(this, 14, 2, 28);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 14, 16);
    layout->setSpacing(6);

    auto* label = makeLabel(qs(card.label).toUpper(), "cardLabel", this);
    label->setObjectName(QStringLiteral("cardLabel"));
    setLetterSpacing(label, 0.6);
    value_ = makeLabel(qs(card.value), "cardValue", this);
    value_->setObjectName(QStringLiteral("cardValue"));
    QStringList lineTexts;
    for (const std::string& line : card.lines) lineTexts << qs(line);
    lines_ = makeLabel(lineTexts.join(QLatin1Char('\n')), "cardLine", this);
    lines_->setObjectName(QStringLiteral("cardLine"));
    lines_->setWordWrap(true);
    lines_->setVisible(!lineTexts.isEmpty());

    layout->addWidget(label);
    layout->addWidget(value_);
    layout->addWidget(lines_);
    layout->addStretch();

    setAccessibleName(qs(card.label));
    setAccessibleDescription(value_->text() + (lineTexts.isEmpty() ? QString() : QStringLiteral(", ")) +
                             lineTexts.join(QStringLiteral(", ")));
}

QString OverviewCardWidget::value() const { return value_->text(); }
QString OverviewCardWidget::lines() const { return lines_->text(); }

}  // namespace saldovyn
