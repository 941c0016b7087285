#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "transactions/transaction_data.h"

class QVBoxLayout;

namespace saldovyn {

// The tab "Sammanfattning": the month's cards, its totals per category as
// chips and two pies, and the twelve-month trend per category.
class TransactionSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit TransactionSummaryView(QWidget* parent = nullptr);

    // `monthList` is the transactions tab's filtered list of the month; the
    // trend reads `all`, which no filter touches.
    void showMonth(const std::vector<Transaction>& monthList, const std::vector<Transaction>& all,
                   const std::vector<Category>& categories, const std::string& month);

private:
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};

}  // namespace saldovyn
