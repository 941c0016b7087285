#pragma once

#include <QPointer>
#include <QWidget>

#include "widgets/Theme.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace saldovyn {

// A dialog drawn by the interface itself: a white panel in the middle of the
// window over a backdrop of black at 50 % opacity. A click on the backdrop or
// Escape dismisses it like its "Avbryt". It covers the nearest ancestor marked
// as overlay host (see markOverlayHost), else the whole window, so nothing
// underneath can be clicked, and Tab stays inside the panel. The dialog deletes
// itself when closed.
class OverlayDialog : public QWidget {
    Q_OBJECT
public:
    OverlayDialog(QWidget* anchor, const QString& title, int panelWidth = 440);

    QVBoxLayout* body() const { return body_; }
    // Adds a button to the row at the bottom (right-aligned, in call order).
    QPushButton* addButton(const QString& text, theme::Role role);
    // The standard grey "Avbryt" that dismisses the dialog.
    QPushButton* addCancelButton();

    // Shows the dialog and gives the focus to `focus` (or the first field).
    void open(QWidget* focus = nullptr);
    // Closes without emitting dismissed().
    void closeDialog();
    // While false (e.g. during a check), backdrop and Escape do nothing.
    void setDismissable(bool dismissable) { dismissable_ = dismissable; }

    // Marks the widget that dialogs opened inside it should cover.
    static void markOverlayHost(QWidget* host);

signals:
    // "Avbryt", a click on the backdrop or Escape; the dialog closes right after.
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void dismiss();

    QFrame* panel_;
    QVBoxLayout* body_;
    QHBoxLayout* buttons_;
    QPointer<QWidget> host_;
    bool dismissable_ = true;
};

}  // namespace saldovyn
