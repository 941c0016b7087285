#pragma once

#include "widgets/OverlayDialog.h"

class QLabel;

namespace saldovyn {

// A question drawn by the interface itself: the message, an error line, a grey
// "Avbryt" and a red action button. The caller decides what confirming does and
// whether the dialog closes.
class ConfirmDialog : public OverlayDialog {
    Q_OBJECT
public:
    ConfirmDialog(QWidget* anchor, const QString& title, const QString& message,
                  const QString& action);
    void setError(const QString& text);

signals:
    void confirmed();

private:
    QLabel* error_;
};

}  // namespace saldovyn
