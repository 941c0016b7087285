#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finance/balance_import.h"
#include "widgets/LoadingView.h"
#include "widgets/ViewContext.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace saldovyn {

class ImportPreviewModel;
class TypeChoicePanel;
class UndoBar;

// "Importera från kalkylblad": a balance history pasted from a spreadsheet is
// parsed on every change, previewed against the document read on opening, and
// imported in one write.
class BalanceImportView : public LoadingView {
    Q_OBJECT
public:
    explicit BalanceImportView(const ViewContext& ctx, QWidget* parent = nullptr);

protected:
    void load() override;
    // The stored document into data_; a failed read keeps the last one and is logged.
    void readDocument();
    QWidget* buildContent() override;

private:
    QWidget* instructions();
    // The distinct new names, in header order.
    std::vector<std::string> newAccountNames() const;
    void parse();
    void showResult();
    void import();
    // "Saldon från fil…": the monthly records filled from a bank's file.
    void balancesFromFile();

    ViewContext ctx_;
    FinanceData data_;
    std::optional<ImportTable> table_;
    std::optional<ImportPreview> preview_;
    QString error_;

    QPlainTextEdit* editor_ = nullptr;
    QLabel* errorBox_ = nullptr;
    QWidget* previewSection_ = nullptr;
    ImportPreviewModel* model_ = nullptr;
    QTableView* previewTable_ = nullptr;
    QLabel* summary_ = nullptr;
    QVBoxLayout* choicesSlot_ = nullptr;
    TypeChoicePanel* typeChoices_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    UndoBar* undoBar_ = nullptr;
};

}  // namespace saldovyn
