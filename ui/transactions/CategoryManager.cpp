/*
 * Keeps a panel with one column of income categories, one of expense categories and a form for
 * adding a category. The panel stores nothing itself: a click on a cross or on the add button goes
 * out as a signal, and the columns change only when new data comes in through setCategories().
 * rebuild() does the drawing and compares the current categories with those last drawn, so that an
 * unchanged list is left alone. While the panel is closed, new data is only stored.
 */
#include "transactions/CategoryManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "widgets/Console.h"

namespace saldovyn {

CategoryManager::CategoryManager(QWidget* parent) : Panel(QStringLiteral("Kategorier"), parent) {
    setObjectName(QStringLiteral("categoryManager"));
    lists_ = new QVBoxLayout;
    body()->addLayout(lists_);
    hide();
}

void CategoryManager::setOpen(bool open) {
    open_ = open;
    if (open_) shown_.clear();
    rebuild();
}

void CategoryManager::setCategories(const std::vector<Category>& categories) {
    categories_ = categories;
    if (open_) rebuild();
}

QLineEdit* CategoryManager::nameField() const {
    return findChild<QLineEdit*>(QStringLiteral("newCategoryName"));
}

void CategoryManager::clearName() {
    if (QLineEdit* field = nameField()) field->clear();
}

void CategoryManager::focusName() {
    if (QLineEdit* field = nameField()) field->setFocus();
}

// The add button is disabled for a blank name, but Enter in the field also leads here, so the
// check is repeated. A name of three spaces trims to nothing and no signal is sent.
void CategoryManager::requestAdd() {
    QLineEdit* field = nameField();
    if (!field) return;
    const QString name = field->text().trimmed();
    if (name.isEmpty()) return;
    emit addRequested(name, newType_);
}

void CategoryManager::rebuild() {
    setVisible(open_);
    if (!open_ || shown_ == categories_) return;
    shown_ = categories_;
    QString typed;
    // The text has to be read before the loop below retires the old form; it goes into the new
    // field further down.
    if (QLineEdit* field = nameField()) typed = field->text();
    while (QLayoutItem* item = lists_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // Deletion waits for the event loop because a rebuild can start inside a signal from
            // one of these widgets, such as a click on a cross. Hiding them first takes them off
            // the screen at once.
            w->deleteLater();
        }
        delete item;
    }

    auto* sections = new QWidget;
    QHBoxLayout* sideBySide = makeRow(sections, 24);
    for (const auto& [label, type] : {std::pair{QStringLiteral("Inkomstkategorier"), kIncome},
                                      std::pair{QStringLiteral("Utgiftskategorier"), kExpense}}) {
        auto* section = new QVBoxLayout;
        section->setSpacing(4);
        section->addWidget(makeLabel(label, Role::SectionLabel));
        for (const Category& c : categories_) {
            // A category whose type matches neither pair is left out of both columns.
            if (c.type != type) continue;
            QHBoxLayout* line = makeRow(nullptr, 4);
            auto* name = makeLabel(qs(c.name), Role::Body);
            line->addWidget(name, 1);
            auto* remove = makeButton(QStringLiteral("×"), Role::Cross);
            remove->setObjectName(QStringLiteral("deleteCategory:") + qs(c.id));
            remove->setToolTip(QStringLiteral("Ta bort"));
            remove->setAccessibleName(QStringLiteral("Ta bort ") + qs(c.name));
            connect(remove, &QPushButton::clicked, this,
                    [this, copy = c] { emit removeRequested(copy); });
            line->addWidget(remove);
            section->addLayout(line);
        }
        section->addStretch();
        sideBySide->addLayout(section, 1);
    }
    lists_->addWidget(sections);

    auto* form = new QWidget;
    QHBoxLayout* formRow = makeRow(form);
    auto* field = makeField(QStringLiteral("Ny kategori..."), false);
    field->setObjectName(QStringLiteral("newCategoryName"));
    field->setAccessibleName(QStringLiteral("Ny kategori"));
    field->setText(typed);
    auto* type = new QComboBox;
    type->setObjectName(QStringLiteral("newCategoryType"));
    type->setAccessibleName(QStringLiteral("Kategorityp"));
    theme::setRole(type, Role::Field);
    type->addItem(QStringLiteral("Inkomst"), QStringLiteral("income"));
    type->addItem(QStringLiteral("Utgift"), QStringLiteral("expense"));
    // The choice is restored before currentIndexChanged is connected, so this call does not write
    // back to newType_. With the initial "expense" it selects index 1.
    type->setCurrentIndex(type->findData(newType_));
    auto* add = makeButton(QStringLiteral("Lägg till"), Role::Primary);
    add->setObjectName(QStringLiteral("addCategoryButton"));
    // The text was set before textChanged was connected, so the button's first state has to be
    // worked out here.
    add->setEnabled(!typed.trimmed().isEmpty());
    formRow->addWidget(field, 1);
    formRow->addWidget(type);
    formRow->addWidget(add);
    lists_->addWidget(form);

    connect(field, &QLineEdit::textChanged, add,
            [add](const QString& text) { add->setEnabled(!text.trimmed().isEmpty()); });
    connect(field, &QLineEdit::returnPressed, this, &CategoryManager::requestAdd);
    connect(add, &QPushButton::clicked, this, &CategoryManager::requestAdd);
    connect(type, &QComboBox::currentIndexChanged, this,
            [this, type] { newType_ = type->currentData().toString(); });
}

}  // namespace saldovyn
