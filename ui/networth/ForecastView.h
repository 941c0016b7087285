#pragma once

#include <QPointer>

#include "finance/forecast.h"
#include "widgets/Charts.h"
#include "widgets/LoadingView.h"
#include "widgets/ViewContext.h"

class QButtonGroup;
class QFrame;

namespace saldovyn {

// The overview's "Prognos" tab: reads the document itself when shown and
// shows where net worth is heading: three cards (1, 5 and 10 years ahead with
// their 80 % ranges), the basis of the forecast, the milestones that apply,
// the savings goals (GoalsPanel) and a chart of the history and the expected
// path for the chosen horizon, with the net-worth goals' targets.
class ForecastView : public LoadingView {
    Q_OBJECT
public:
    explicit ForecastView(const ViewContext& ctx, QWidget* parent = nullptr);

    const Forecast& forecast() const { return forecast_; }
    const FinanceData& document() const { return data_; }
    // Months ahead that the chart shows: 12, 60 (at first) or 120.
    int horizon() const { return horizon_; }
    void setHorizon(int months);
    // The chart (null while loading or with too few records).
    LineChart* chart() const { return chart_; }

protected:
    void load() override;
    QWidget* buildContent() override;

private:
    // Shows the document a goal change wrote.
    void showDocument(const FinanceData& document);
    QWidget* buildHorizonChoice();
    void rebuildChart();

    ViewContext ctx_;
    FinanceData data_;
    Forecast forecast_;
    int horizon_ = kDefaultForecastHorizon;
    QPointer<QFrame> chartBox_;
    QPointer<LineChart> chart_;
    QButtonGroup* horizons_ = nullptr;
};

}  // namespace saldovyn
