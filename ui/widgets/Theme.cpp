#include "widgets/Theme.h"

#include <QStyle>
#include <QWidget>

#include "widgets/Accessibility.h"

namespace saldovyn::theme {

namespace {

void repolish(QWidget* widget) {
    if (!widget->style()) return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

void applyTheme(QWidget* topLevel) {
    installAccessibility();
    topLevel->setStyleSheet(styleSheet(Sheet::Window));
}

void applyStyle(QWidget* widget, Sheet sheet) { widget->setStyleSheet(styleSheet(sheet)); }

void setRole(QWidget* widget, Role role) {
    const std::string_view name = roleName(role);
    widget->setProperty("role",
                        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    repolish(widget);
}

void setStyleFlag(QWidget* widget, const char* name, bool value) {
    widget->setProperty(name, value);
    repolish(widget);
}

}  // namespace saldovyn::theme
