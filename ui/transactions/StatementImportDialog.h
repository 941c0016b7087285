#pragma once

#include <functional>
#include <string>
#include <vector>

#include "finance/finance_data.h"
#include "networth/RecordUpdatePanel.h"
#include "statements/bank_statement.h"
#include "widgets/OverlayDialog.h"
#include "widgets/StatementFile.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

namespace saldovyn {

class Dialogs;
class StatementAccountPicker;
class StatementColumnsPanel;
struct StoreContext;

// "Importera transaktioner": choose or create a cash account, paste a bank
// export, preview what is new, save it in one write.
class StatementImportDialog : public OverlayDialog {
    Q_OBJECT
public:
    // `accountsChanged` reloads the view, which answers with setAccounts;
    // `save` writes the previewed rows (the caller's import).
    using Save = std::function<Status(const std::vector<Transaction>& rows)>;
    StatementImportDialog(QWidget* anchor, const StoreContext& store, Dialogs& dialogs,
                          const std::vector<Account>& accounts,
                          std::function<void()> accountsChanged, Save save);
    ~StatementImportDialog() override;

    // The view's reloaded account list; `choose` becomes the chosen account.
    void setAccounts(const std::vector<Account>& accounts, const std::string& choose = {});
    // Reads a file (chosen, dropped on the paste area or handed to the
    // application) in place of a paste, and previews it once an account is chosen.
    void openFile(const QString& path);
    // Where the keyboard starts: the account list, or the new account's name.
    QWidget* initialFocus() const;
    // What the monthly records can be filled from after the import: the
    // balances the previewed statement states for the chosen account.
    RecordUpdateSource recordUpdateSource() const;

signals:
    void importComplete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preview();
    void runImport();
    void showPreview();
    void updateEnabled();
    void chooseFile();
    void closeFile();
    void showFileError(const std::string& message);

    struct Store;
    std::unique_ptr<Store> store_;
    Dialogs& dialogs_;
    Save save_;

    std::string accountId_;
    StatementPreview preview_;
    int duplicates_ = 0;

    StatementAccountPicker* picker_;
    QPlainTextEdit* paste_;
    QPushButton* previewButton_;
    QFrame* warnings_;
    QLabel* warningsText_;
    QLabel* duplicatesBox_;
    QWidget* previewSection_;
    QLabel* previewSummary_;
    QTableView* previewTable_;
    QStandardItemModel* previewModel_;
    QPushButton* importButton_;

    std::optional<StatementContent> file_;
    QString fileName_;
    std::optional<StatementColumns> chosenColumns_;
    StatementReading reading_;
    QPushButton* openFileButton_;
    QWidget* fileRow_;
    QLabel* fileLabel_;
    StatementColumnsPanel* understood_;
};

}  // namespace saldovyn
