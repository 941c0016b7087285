#include "widgets/LoadingView.h"

#include <QTimer>
#include <QVBoxLayout>

#include "widgets/Widgets.h"

namespace saldovyn {

LoadingView::LoadingView(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    auto* loadingLabel = makeLabel(QStringLiteral("Laddar..."), Role::Loading, this);
    loadingLabel->setObjectName(QStringLiteral("loadingLabel"));
    loadingLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    loadingLabel->setContentsMargins(0, 60, 0, 0);
    content_ = loadingLabel;
    layout_->addWidget(content_);
    QTimer::singleShot(0, this, [this] { load(); });
}

void LoadingView::render() {
    loading_ = false;
    QWidget* next = buildContent();
    layout_->removeWidget(content_);
    // The old content may hold the button whose click led here.
    content_->hide();
    content_->deleteLater();
    content_ = next;
    layout_->addWidget(content_);
}

}  // namespace saldovyn
