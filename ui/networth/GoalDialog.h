#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "finance/finance_data.h"
#include "widgets/OverlayDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace saldovyn {

// "Nytt mål" / "Redigera mål": the name, what the goal counts (net worth or
// one asset account), the target and an optional date. A refusal, of the
// input or of the store, shows in the dialog's error line and keeps it open.
class GoalDialog : public OverlayDialog {
    Q_OBJECT
public:
    // `goal` is the goal being edited, or null for a new one. `save` stores the
    // goal read from the fields (with the edited goal's id, or none for a new
    // one) and answers with the failure, if any.
    GoalDialog(QWidget* anchor, const std::vector<Account>& accounts, const Goal* goal,
               std::function<Status(const Goal&)> save);

signals:
    void saved();

private:
    void submit();

    std::string id_;
    std::function<Status(const Goal&)> save_;
    QLineEdit* name_;
    QComboBox* counts_;
    QLineEdit* target_;
    QLineEdit* date_;
    QLabel* error_;
    QPushButton* action_;
};

}  // namespace saldovyn
