#pragma once

#include <QFrame>
#include <string>
#include <vector>

#include "finance/balance_import.h"

class QAbstractButton;

namespace saldovyn {

// "Välj kontotyp för nya konton:": per new account name "Tillgång" or
// "Skuld", and for an asset "Kontanter" or "Värdepapper". Starts with every
// name an asset in cash.
class TypeChoicePanel : public QFrame {
    Q_OBJECT
public:
    explicit TypeChoicePanel(std::vector<std::string> names, QWidget* parent = nullptr);

    const std::vector<std::string>& names() const { return names_; }
    const AccountTypeChoices& choices() const { return choices_; }
    // Every name an asset in cash again, as after a change of the pasted text.
    void reset();

private:
    // Per name: the "Tillgång" and "Kontanter" buttons and the subtype row.
    struct ChoiceWidgets {
        QAbstractButton* asset;
        QAbstractButton* cash;
        QWidget* subtypeRow;
    };

    std::vector<std::string> names_;
    AccountTypeChoices choices_;
    std::vector<ChoiceWidgets> widgets_;
};

}  // namespace saldovyn
