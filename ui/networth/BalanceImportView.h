#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "finance/balance_import.h"
#include "widgets/LoadingView.h"
#include "widgets/ViewContext.h"

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace saldovyn {

class UndoBar;

// The first rows of a parsed paste as the preview shows them; a last line
// across all columns says how many rows are left out.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(ImportPreviewTable table);
    bool hasMoreRowsLine() const { return !table_.moreRowsText.empty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ImportPreviewTable table_;
};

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
    QWidget* typeChoices(const std::vector<std::string>& names);
    // The distinct new names, in header order.
    std::vector<std::string> newAccountNames() const;
    void parse();
    void showResult();
    void import();

    ViewContext ctx_;
    FinanceData data_;
    std::optional<ImportTable> table_;
    std::optional<ImportPreview> preview_;
    QString error_;
    AccountTypeChoices choices_;

    QPlainTextEdit* editor_ = nullptr;
    QLabel* errorBox_ = nullptr;
    QWidget* previewSection_ = nullptr;
    ImportPreviewModel* model_ = nullptr;
    QTableView* previewTable_ = nullptr;
    QLabel* summary_ = nullptr;
    QVBoxLayout* choicesSlot_ = nullptr;
    QWidget* choicesBox_ = nullptr;
    std::vector<std::string> choiceNames_;  // the names choicesBox_ was built for
    // Per name: the "Tillgång" and "Kontanter" buttons and the subtype row.
    struct ChoiceWidgets {
        QAbstractButton* asset;
        QAbstractButton* cash;
        QWidget* subtypeRow;
    };
    std::vector<ChoiceWidgets> choiceWidgets_;
    QPushButton* clearButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    UndoBar* undoBar_ = nullptr;
};

}  // namespace saldovyn
