#pragma once

#include <string>
#include <vector>

#include "finance/finance_data.h"
#include "widgets/OverlayDialog.h"

class QComboBox;

namespace saldovyn {

// "Förmögenhetsöversikt (PDF)": which record the statement is of, the latest
// chosen at first; "Spara…" goes on to the save dialog.
class StatementExportDialog : public OverlayDialog {
    Q_OBJECT
public:
    // `records` newest first, as the document keeps them (not empty).
    StatementExportDialog(QWidget* anchor, const std::vector<Snapshot>& records);

signals:
    void chosen(const std::string& snapshotId);

private:
    QComboBox* record_;
};

}  // namespace saldovyn
