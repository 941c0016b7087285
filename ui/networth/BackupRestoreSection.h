#pragma once

#include "widgets/ViewContext.h"
#include "widgets/Widgets.h"

class QLabel;

namespace saldovyn {

struct FinanceData;

// "Återställ från JSON-backup": reads a backup that the overview exported,
// tells what it holds, asks, and replaces the profile's finance document with
// it in one write, which the undo bar can take back.
class BackupRestoreSection : public Panel {
    Q_OBJECT
public:
    explicit BackupRestoreSection(const ViewContext& ctx, QWidget* parent = nullptr);

signals:
    // The document was replaced; the view reads it again.
    void restored();

private:
    void chooseFile();
    void confirm(const FinanceData& backup);
    void showError(const QString& text);

    ViewContext ctx_;
    QLabel* contents_;
    QLabel* error_;
};

}  // namespace saldovyn
