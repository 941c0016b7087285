#pragma once

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include "widgets/Painting.h"
#include "widgets/Theme.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace saldovyn {

using theme::Role;

// Small building blocks shared by every view, so texts, colours and spacing
// look the same everywhere. Labels are plain text unless said otherwise: names
// come from folder names on disk and must never be read as markup.

// Roles: Primary (blue), Secondary (grey), Danger (red), Outline.
QPushButton* makeButton(const QString& text, Role role, QWidget* parent = nullptr);
// A plain-text label with a style role (Muted, Error, Mono, Body, ...).
QLabel* makeLabel(const QString& text, Role role = Role::Body, QWidget* parent = nullptr);
// A label that shows simple markup (<b>…</b>); callers escape what they insert.
QLabel* makeRichLabel(const QString& html, Role role = Role::Body, QWidget* parent = nullptr);
// The big heading at the top of a view.
QLabel* makeHeading(const QString& text, QWidget* parent = nullptr);
// A single-line field; `secret` hides what is typed.
QLineEdit* makeField(const QString& placeholder, bool secret, QWidget* parent = nullptr);
// The red line under a dialog's fields that shows why an action was refused.
QLabel* makeErrorLine(QWidget* parent = nullptr);
// An emoji drawn with the colour emoji font, for use as an icon; crisp on high
// density screens. `size` is in device-independent pixels.
QPixmap emojiPixmap(const QString& emoji, int size);
QIcon emojiIcon(const QString& emoji, int size);
// A button showing an emoji icon before its text. The emoji is also kept in the
// button's "emoji" property for tests; its accessible name is the text alone.
QPushButton* makeIconButton(const QString& emoji, const QString& text, Role role, int iconSize = 18,
                            QWidget* parent = nullptr);
// The fixed-width font of pasted text and amounts in tables; a size of 0
// keeps the default size.
QFont monospaceFont(int pixelSize = 0);
// Sets a font's letter spacing in pixels (the style sheet cannot).
void setLetterSpacing(QLabel* label, qreal pixels);

// A checkable pill named `name`; setPillActive fills it blue and checks it.
QPushButton* makePill(const QString& text, const QString& name);
void setPillActive(QPushButton* pill, bool active);

// A row without margins, `spacing` pixels between its items.
QHBoxLayout* makeRow(QWidget* parent = nullptr, int spacing = 8);

// A column at most `maxWidth` wide, centred in the returned wrapper; `column`
// receives the layout to fill.
QWidget* makeCentredColumn(QVBoxLayout*& column, int maxWidth);

// A white rounded section with a heading, as used by the settings view.
class Panel : public QFrame {
public:
    explicit Panel(const QString& title, QWidget* parent = nullptr, bool danger = false);
    QVBoxLayout* body() const { return body_; }

private:
    QVBoxLayout* body_;
};

}  // namespace saldovyn
