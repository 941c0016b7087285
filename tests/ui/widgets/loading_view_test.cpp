// A view's loading text is really on the screen while its read runs, and
// rendering again keeps the user's place: the scroll position and the focus.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>

#include "support/qt_environment.h"
#include "support/ui_backend.h"
#include "widgets/LoadingView.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A view whose read is whatever the test wants, showing a column of buttons.
class ProbeView : public LoadingView {
public:
    std::function<void()> read;
    int rows = 40;
    // Names the buttons by objectName, or only by accessible name.
    bool byObjectName = true;

    void renderAgain() { render(); }

protected:
    void load() override {
        if (read) read();
        render();
    }
    QWidget* buildContent() override {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        for (int i = 0; i < rows; ++i) {
            auto* button = new QPushButton(QStringLiteral("Rad %1").arg(i));
            button->setMinimumHeight(40);
            if (byObjectName) button->setObjectName(QStringLiteral("row:%1").arg(i));
            button->setAccessibleName(QStringLiteral("Rad %1").arg(i));
            column->addWidget(button);
        }
        return content;
    }
};

// A window like the main layout's: a scroll area whose page holds one view.
class LoadingViewTest : public ::testing::Test {
protected:
    LoadingViewTest() {
        window_ = std::make_unique<QWidget>();
        window_->resize(600, 400);
        auto* layout = new QVBoxLayout(window_.get());
        area_ = new QScrollArea;
        area_->setWidgetResizable(true);
        auto* page = new QWidget;
        pageLayout_ = new QVBoxLayout(page);
        auto* before = new QLabel(QStringLiteral("Föregående vy"));
        pageLayout_->addWidget(before);
        area_->setWidget(page);
        layout->addWidget(area_);
        window_->show();
        waitUntil([&] { return window_->windowHandle()->isExposed(); }, "the window is exposed");
        processQueued();
    }
    ~LoadingViewTest() override {
        window_.reset();
        processQueued();
    }

    // As the shell switches views: the old one goes, the new one is shown.
    ProbeView* open(std::function<void()> read = {}) {
        QLayoutItem* old = pageLayout_->takeAt(0);
        if (old) {
            old->widget()->hide();
            old->widget()->deleteLater();
            delete old;
        }
        auto* view = new ProbeView;
        view->read = std::move(read);
        pageLayout_->addWidget(view);
        view->show();
        return view;
    }

    // What the window system has of the window now, as opposed to what
    // grab() would paint afresh.
    QImage onScreen() const {
        return window_->screen()
            ->grabWindow(window_->winId())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }

    std::unique_ptr<QWidget> window_;
    QScrollArea* area_ = nullptr;
    QVBoxLayout* pageLayout_ = nullptr;
};

TEST_F(LoadingViewTest, TheLoadingTextIsOnTheScreenWhenTheReadStarts) {
    QImage duringRead;
    QImage text;
    QPoint at;
    open([&] {
        duringRead = onScreen();
        auto* label = window_->findChild<QLabel*>(QStringLiteral("loadingLabel"));
        ASSERT_NE(label, nullptr);
        text = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        at = label->mapTo(window_.get(), QPoint(0, 0));
    });
    waitForViews();
    ASSERT_FALSE(duringRead.isNull());
    ASSERT_FALSE(text.isNull());

    // Every pixel of the text, as the label draws it, is on the screen already.
    const QRgb background = text.pixel(0, 0);
    int ink = 0;
    int missing = 0;
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 0; x < text.width(); ++x) {
            const QRgb pixel = text.pixel(x, y);
            if (qAlpha(pixel) != 255 || pixel == background) continue;
            ++ink;
            if (duringRead.pixel(at.x() + x, at.y() + y) != pixel) ++missing;
        }
    }
    EXPECT_GT(ink, 50) << "the label draws its text";
    EXPECT_EQ(missing, 0) << "of " << ink << " pixels of \"Laddar...\"";
}

TEST_F(LoadingViewTest, RenderingAgainKeepsTheScrollPositionAndTheFocusedControl) {
    for (const bool byObjectName : {true, false}) {
        SCOPED_TRACE(byObjectName ? "by objectName" : "by accessible name");
        ProbeView* view = open();
        view->byObjectName = byObjectName;
        waitForViews();
        area_->verticalScrollBar()->setValue(500);
        auto* focused = view->findChildren<QPushButton*>().at(20);
        focused->setFocus();
        processQueued();
        ASSERT_EQ(QApplication::focusWidget(), focused);

        view->renderAgain();
        processQueued();
        EXPECT_EQ(area_->verticalScrollBar()->value(), 500);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, focused);
        EXPECT_EQ(now->accessibleName(), QStringLiteral("Rad 20"));
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
