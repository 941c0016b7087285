#pragma once

#include <QFrame>
#include <string>
#include <vector>

#include "finance/finance_data.h"
#include "finance/forecast.h"
#include "widgets/ViewContext.h"

namespace saldovyn {

// The "Mål" section of the forecast tab: one line per goal from the forecast
// model (and a second one when its date asks for more each month), with
// "Redigera" and "Ta bort", and "+ Lägg till mål". Every change is one store
// operation on the document as it is read at that moment.
class GoalsPanel : public QFrame {
    Q_OBJECT
public:
    // `netWorth` is the forecast of `document`, which the net-worth goals read.
    GoalsPanel(const ViewContext& ctx, const FinanceData& document, const ForecastPath& netWorth,
               QWidget* parent = nullptr);

    // The dialog for a new goal (empty id) or for the goal with that id.
    void openGoalDialog(const std::string& goalId);
    // Asks, then deletes the goal.
    void confirmDelete(const std::string& goalId);

signals:
    // A goal was added, changed or deleted; `written` is the document stored now.
    void changed(const FinanceData& written);

private:
    QWidget* goalRow(const Goal& goal, const FinanceData& document, const ForecastPath& netWorth);

    ViewContext ctx_;
    std::vector<Account> accounts_;
    std::vector<Goal> goals_;
};

}  // namespace saldovyn
