#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "transactions/category_picker.h"
#include "widgets/Theme.h"

class QPushButton;

namespace saldovyn {

// The category picker of one row: a small panel just below the row's button
// over a transparent layer that covers the window, so a click anywhere else
// (the same button included) closes it. Escape and "×" close it as well; the
// arrow keys move among its pills.
class CategoryPickerPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(std::optional<std::string>)> assign;
        std::function<void()> toggleTransfer;
        std::function<void()> clear;
    };

    // `button` is the rectangle of the button that opened it, in `host`'s
    // coordinates.
    CategoryPickerPanel(QWidget* host, const QRect& button, const Transaction& transaction,
                        const CategoryPicker& offer, Actions actions);

    QFrame* panel() const { return panel_; }
    // Closes the picker and gives the focus back to where it came from.
    void dismiss();

signals:
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPushButton* addPill(QLayout* layout, const QString& text, theme::Role role,
                         const QString& name);
    void place(const QRect& button);

    QFrame* panel_;
    QList<QPushButton*> pills_;
    QPointer<QWidget> returnFocus_;
    Actions actions_;
};

}  // namespace saldovyn
