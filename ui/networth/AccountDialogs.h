#pragma once

#include <QString>
#include <string>

#include "widgets/OverlayDialog.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace saldovyn {

// What the add and edit panels hold while open.
struct AccountDraft {
    QString name;
    std::string type = "asset";    // "asset" or "liability"
    std::string subtype = "cash";  // assets: "cash" or "equity"
};

// The yellow box that warns how many monthly records an action touches.
QLabel* makeUsageWarning(const QString& text, QWidget* parent);

// "Lägg till konto" / "Redigera konto": name, type and (for assets) subtype.
// The action button is disabled while the name is empty; Enter in the name
// field acts like it. The caller decides what accepting does and whether the
// panel closes.
class AccountDialog : public OverlayDialog {
    Q_OBJECT
public:
    // `warning` (empty for none) is shown above the buttons.
    AccountDialog(QWidget* anchor, const QString& title, const QString& action,
                  const AccountDraft& draft, const QString& warning = {});

    AccountDraft draft() const;

signals:
    void accepted();

private:
    void syncState();

    QLineEdit* name_;
    QButtonGroup* type_;
    QButtonGroup* subtype_;
    QWidget* subtypeRow_;
    QPushButton* action_;
};

// "Radera konto": the question with the account's name in bold, the usage
// warning when the account has amounts, "Avbryt" and a red "Radera".
class DeleteAccountDialog : public OverlayDialog {
    Q_OBJECT
public:
    DeleteAccountDialog(QWidget* anchor, const QString& accountName, int usageCount);

    // Opens with the focus on "Radera", so Enter confirms and Escape cancels.
    void open();

signals:
    void confirmed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* confirm_;
};

}  // namespace saldovyn
