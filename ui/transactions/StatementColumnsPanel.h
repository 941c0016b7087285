#pragma once

#include <QWidget>

#include "statements/statement_file.h"

class QComboBox;
class QLabel;

namespace saldovyn {

// What the statement import understood of a file's columns, with a choice
// of the date, amount and description columns.
class StatementColumnsPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatementColumnsPanel(QWidget* parent = nullptr);

    // Shows what `reading` understood and its columns; hides the panel when
    // the reading has no columns to choose among.
    void showReading(const StatementReading& reading);

signals:
    // The user chose all three columns.
    void columnsChosen(const StatementColumns& columns);

private:
    void choose();

    QLabel* text_;
    QComboBox* boxes_[3];
};

}  // namespace saldovyn
