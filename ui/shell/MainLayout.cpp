/*
 * Places the sidebar beside a scrolling page and swaps the views shown in that page. setView()
 * first retires the old view through clearView(), then adds the new one to the page, which becomes
 * its parent. An old view is hidden at once but deleted later, from the event loop.
 */
#include "shell/MainLayout.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "shell/FreedMemory.h"
#include "shell/Sidebar.h"

namespace saldovyn {

MainLayout::MainLayout(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mainLayout"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new Sidebar(this);
    row->addWidget(sidebar_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("contentArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The page takes the viewport's width, and only vertical scrolling is offered.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setObjectName(QStringLiteral("contentViewport"));
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("contentViewport"));
    auto* pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(40, 32, 40, 40);
    // Only between a top bar and the view: a hidden bar takes no room.
    pageLayout->setSpacing(16);
    scroll_->setWidget(page_);
    row->addWidget(scroll_, 1);
}

// Must not be given the view already shown, since clearView() schedules that one for deletion.
void MainLayout::setView(QWidget* view) {
    clearView();
    view_ = view;
    page_->layout()->addWidget(view);
    view->show();
    scroll_->verticalScrollBar()->setValue(0);
}

void MainLayout::addTopBar(QWidget* bar) {
    // Index 0 puts a later bar above the earlier ones.
    static_cast<QVBoxLayout*>(page_->layout())->insertWidget(0, bar);
}

void MainLayout::clearView() {
    if (!view_) return;
    page_->layout()->removeWidget(view_);
    // Deferred: the view may be in the middle of the click that replaced it.
    view_->hide();
    // destroyed is emitted before the view's memory is freed, so the release waits for the event
    // loop once more.
    connect(view_, &QObject::destroyed, &releaseFreedMemorySoon);
    view_->deleteLater();
    view_ = nullptr;
}

}  // namespace saldovyn
