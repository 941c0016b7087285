#pragma once

#include <QString>
#include <string>
#include <vector>

#include "transactions/transaction_data.h"
#include "widgets/Widgets.h"

class QLineEdit;

namespace saldovyn {

// "Kategorier": the categories by type, each with its "×", and a line to add
// one (name, type, "Lägg till"). Opened and closed by the view's header
// button; the name being typed and the chosen type outlive a rebuild.
class CategoryManager : public Panel {
    Q_OBJECT
public:
    explicit CategoryManager(QWidget* parent = nullptr);

    // Opening builds the lists afresh from the last categories shown.
    void setOpen(bool open);
    bool isOpen() const { return open_; }
    // The categories after a read; the lists are built again when they differ.
    void setCategories(const std::vector<Category>& categories);
    // After an addition: an empty name field that has the focus.
    void clearName();
    void focusName();

signals:
    // The name, trimmed and not empty, and the type ("income" or "expense").
    void addRequested(const QString& name, const QString& type);
    void removeRequested(const Category& category);

private:
    void rebuild();
    QLineEdit* nameField() const;
    void requestAdd();

    bool open_ = false;
    std::vector<Category> categories_;
    std::vector<Category> shown_;  // the categories the lists were built for
    QString newType_ = QStringLiteral("expense");
    QVBoxLayout* lists_ = nullptr;
};

}  // namespace saldovyn
