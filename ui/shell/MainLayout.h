#pragma once

#include <QPointer>
#include <QWidget>

#include "widgets/ViewContext.h"

class QScrollArea;

namespace saldovyn {

class Sidebar;

// The two columns shown while a profile is open: the sidebar and the content
// area, which scrolls on its own and shows one view at a time.
class MainLayout : public QWidget {
    Q_OBJECT
public:
    explicit MainLayout(QWidget* parent = nullptr);

    Sidebar* sidebar() const { return sidebar_; }
    // Shows `view` in the content area; the previous view is deleted.
    void setView(QWidget* view);
    QWidget* view() const { return view_; }
    void clearView();
    // Puts `bar` above every view (it shows and hides itself).
    void addTopBar(QWidget* bar);

private:
    Sidebar* sidebar_;
    QScrollArea* scroll_;
    QWidget* page_;
    QPointer<QWidget> view_;
};

}  // namespace saldovyn
