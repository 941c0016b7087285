#pragma once

#include <vector>

#include "finance/overview_figures.h"
#include "widgets/LoadingView.h"
#include "widgets/ViewContext.h"

namespace saldovyn {

class LineChart;

// The overview's "Diagram" tab: reads the document itself when shown and draws
// net worth, assets and liabilities over time, oldest first.
class DiagramView : public LoadingView {
    Q_OBJECT
public:
    explicit DiagramView(const ViewContext& ctx, QWidget* parent = nullptr);

    // The three charts in the order shown (empty while loading or without records).
    const std::vector<LineChart*>& charts() const { return charts_; }

protected:
    void load() override;
    QWidget* buildContent() override;

private:
    ViewContext ctx_;
    std::vector<ChartPoint> points_;
    std::vector<LineChart*> charts_;
};

}  // namespace saldovyn
