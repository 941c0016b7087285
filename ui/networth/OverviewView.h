#pragma once

#include <QPointer>

#include "finance/finance_data.h"
#include "networth/DiagramView.h"
#include "networth/ForecastView.h"
#include "widgets/LoadingView.h"
#include "widgets/ViewContext.h"

class QFrame;
class QPushButton;
class QStackedWidget;

namespace saldovyn {

class MonthlyTableView;
class WrapGrid;

// The first view after sign-in: the cards with the latest figures, the monthly
// table or the charts below them, the way to the balance import and the exports.
class OverviewView : public LoadingView {
    Q_OBJECT
public:
    explicit OverviewView(const ViewContext& ctx, QWidget* parent = nullptr);

    enum class Tab { Table, Diagram, Forecast };
    void showTab(Tab tab);
    Tab tab() const { return tab_; }
    void setExportMenuOpen(bool open);
    bool exportMenuOpen() const;

    MonthlyTableView* table() const { return table_; }
    DiagramView* diagram() const { return diagram_; }
    ForecastView* forecast() const { return forecast_; }

    void exportJson();
    void exportCsv();
    // "Förmögenhetsöversikt (PDF)…": asks for the record, then where to save.
    void openStatementExport();
    void exportStatementPdf(const std::string& snapshotId);

    void followChangesOnDisk() override;

protected:
    void load() override;
    QWidget* buildContent() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Reads the document again and brings every part up to date (not the
    // Diagram, which keeps what it read when it was shown).
    void reload();
    void read();
    // `keepEditor`: an open cell editor stays with what is typed in it.
    void refresh(bool keepEditor = false);
    QWidget* buildHeader();
    QWidget* buildNoAccountsBox();
    QWidget* buildTabRow();
    void placeExportMenu();
    // Shows a fresh view of the kind on the stack's page `index`, in place of
    // the one shown there before (the charts read each time they are shown).
    template <class View>
    void showFresh(QPointer<View>& view, int index);

    ViewContext ctx_;
    FinanceData data_;
    Tab tab_ = Tab::Table;

    QPushButton* exportButton_ = nullptr;
    QFrame* exportMenu_ = nullptr;
    QPushButton* statementItem_ = nullptr;
    WrapGrid* cards_ = nullptr;
    QWidget* noAccountsBox_ = nullptr;
    QPushButton* tableTab_ = nullptr;
    QPushButton* diagramTab_ = nullptr;
    QPushButton* forecastTab_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* addRowButton_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    MonthlyTableView* table_ = nullptr;
    QPointer<DiagramView> diagram_;
    QPointer<ForecastView> forecast_;
};

}  // namespace saldovyn
