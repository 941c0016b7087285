/*
 * Makes the small widgets that the views are built from, with their role, text format and
 * accessible name already set. The role, set through the theme, is what the style sheets go by, so
 * callers pick a look by role and not by colours. The more special makers start from makeButton or
 * makeLabel and change what differs. A widget made without a parent belongs to the caller until a
 * layout or another widget adopts it.
 */
#include "widgets/Widgets.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/Accessibility.h"
#include "widgets/Theme.h"

namespace saldovyn {

QPushButton* makeButton(const QString& text, Role role, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    theme::setRole(button, role);
    button->setCursor(Qt::PointingHandCursor);
    // Inside a dialog Qt makes push buttons auto-default, so Enter in a field could press one of
    // them.
    button->setAutoDefault(false);
    return button;
}

QLabel* makeLabel(const QString& text, Role role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this Qt guesses the format, and a text that looks like markup would not be shown as
    // written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    theme::setRole(label, role);
    return label;
}

// The text is read as markup, so a caller that puts plain data into it must escape that data
// first.
QLabel* makeRichLabel(const QString& html, Role role, QWidget* parent) {
    auto* label = new QLabel(html, parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    theme::setRole(label, role);
    return label;
}

QLabel* makeHeading(const QString& text, QWidget* parent) {
    auto* label = makeLabel(text, Role::Heading, parent);
    label->setObjectName(QStringLiteral("viewHeading"));
    // Undoes the wrapping makeLabel turned on, so the heading stays on one line.
    label->setWordWrap(false);
    return label;
}

QLineEdit* makeField(const QString& placeholder, bool secret, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    // Without a caption the placeholder is all a screen reader could name it by.
    field->setAccessibleName(placeholder);
    if (secret) field->setEchoMode(QLineEdit::Password);
    theme::setRole(field, Role::Field);
    return field;
}

QLabel* makeErrorLine(QWidget* parent) {
    auto* label = makeLabel(QString(), Role::Error, parent);
    // An alert, so a screen reader finds (and announces) the refusal.
    setAccessibleRole(label, QAccessible::AlertMessage);
    return label;
}

// For a size of 24 the pixmap is 48 by 48 and the font 39 pixels (48 * 0.82, rounded), which
// leaves some room around the glyph.
QPixmap emojiPixmap(const QString& emoji, int size) {
    constexpr qreal kRatio = 2.0;  // drawn at twice the size, shown at `size`
    const int device = qRound(size * kRatio);
    QPixmap pixmap(device, device);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(qRound(device * 0.82));
    painter.setFont(font);
    painter.drawText(QRect(0, 0, device, device), Qt::AlignCenter, emoji);
    painter.end();
    // Set after painting: with the ratio in place earlier, the painter would scale its coordinates
    // and the sizes above would come out doubled.
    pixmap.setDevicePixelRatio(kRatio);
    return pixmap;
}

QIcon emojiIcon(const QString& emoji, int size) { return QIcon(emojiPixmap(emoji, size)); }

QPushButton* makeIconButton(const QString& emoji, const QString& text, Role role, int iconSize,
                            QWidget* parent) {
    auto* button = makeButton(text, role, parent);
    button->setIcon(emojiIcon(emoji, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    // Keeps the emoji as text on the button, since the icon holds only its pixels.
    button->setProperty("emoji", emoji);
    // The emoji and the padding before the text are decoration; a screen
    // reader reads the words alone.
    button->setAccessibleName(text.trimmed());
    return button;
}

QFont monospaceFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // The hint lets Qt choose another fixed-width font when the named one is not installed. A
    // pixelSize of 0 or less keeps the default size.
    font.setStyleHint(QFont::Monospace);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    return font;
}

void setLetterSpacing(QLabel* label, qreal pixels) {
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, pixels);
    label->setFont(font);
}

QPushButton* makePill(const QString& text, const QString& name) {
    auto* button = makeButton(text, Role::Pill);
    button->setObjectName(name);
    button->setCheckable(true);
    return button;
}

// Role and checked state change together, so the look and what screen readers are told agree.
// setChecked emits toggled on a change, but not clicked.
void setPillActive(QPushButton* pill, bool active) {
    theme::setRole(pill, active ? Role::PillActive : Role::Pill);
    pill->setChecked(active);
}

// With a parent the row becomes that widget's layout; without one the caller must add it to
// another layout.
QHBoxLayout* makeRow(QWidget* parent, int spacing) {
    auto* layout = parent ? new QHBoxLayout(parent) : new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Returns the wrapper to place in a view and hands back in `column` the layout to fill.
QWidget* makeCentredColumn(QVBoxLayout*& column, int maxWidth) {
    auto* wrapper = new QWidget;
    auto* row = new QHBoxLayout(wrapper);
    row->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(wrapper);
    inner->setMaximumWidth(maxWidth);
    column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    row->addStretch(1);
    // The weights 1, 1000, 1 give the column nearly all the width until it reaches maxWidth; the
    // rest is split evenly. With a maxWidth of 900, a wrapper 1300 wide leaves 200 on each side.
    row->addWidget(inner, 1000);
    row->addStretch(1);
    return wrapper;
}

// The title is added to the body layout here, so whatever is added to body_ later lands below it.
Panel::Panel(const QString& title, QWidget* parent, bool danger) : QFrame(parent) {
    theme::setRole(this, danger ? Role::DangerPanel : Role::Panel);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(24, 20, 24, 22);
    body_->setSpacing(10);
    auto* heading = makeLabel(title, danger ? Role::DangerTitle : Role::PanelTitle, this);
    body_->addWidget(heading);
    body_->addSpacing(2);
}

}  // namespace saldovyn
