#pragma once

#include <QMap>
#include <QWidget>

#include "widgets/ViewContext.h"

class QLabel;
class QPushButton;

namespace saldovyn {

// The product's mark: three rising bars under a rising line, 48 × 48 pixels.
class LogoWidget : public QWidget {
public:
    explicit LogoWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The dark column on the left: brand, navigation, user indicator, sign-out.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    explicit Sidebar(QWidget* parent = nullptr);

    // Highlights the entry of `key`; none for a view without an entry (import).
    void setCurrent(ViewKey key);
    void setTransactionsVisible(bool visible);
    void setUserName(const QString& name);

signals:
    void navigateRequested(ViewKey key);
    void logoutRequested();

private:
    QMap<ViewKey, QPushButton*> buttons_;
    QLabel* user_;
};

// The navigation key's text form, as in "nav:settings".
QString viewKeyName(ViewKey key);

}  // namespace saldovyn
