#pragma once

#include <QFrame>
#include <vector>

#include "client/DocumentCache.h"
#include "widgets/ViewContext.h"

class QLabel;
class QPushButton;

namespace saldovyn {

// What was done ("Importerade 3 transaktioner") and the button "Ångra" at the
// top of a view, for the latest batch of the view's kinds that can still be
// taken back (client/Undo.h). A status line that screen readers read by its
// text, with "Ångra" a real button.
class UndoBar : public QFrame {
    Q_OBJECT
public:
    UndoBar(const ViewContext& ctx, std::vector<BatchKind> kinds, QWidget* parent = nullptr);

    // Shows the kept batch, or hides the bar when there is none (any more).
    // The view calls it whenever it has read or written its documents.
    void refresh();

signals:
    // The documents were put back; the view reads them again.
    void undone();

private:
    void undo();

    ViewContext ctx_;
    std::vector<BatchKind> kinds_;
    QLabel* text_;
    QPushButton* button_;
};

}  // namespace saldovyn
