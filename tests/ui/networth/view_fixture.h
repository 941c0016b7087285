#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSettings>
#include <memory>
#include <string>
#include <vector>

#include "client/BackendClient.h"
#include "client/Session.h"
#include "finance/finance_data.h"
#include "support/temp_home.h"
#include "support/ui_backend.h"
#include "doubles/scripted_dialogs.h"
#include "widgets/ViewContext.h"

namespace saldovyn::test {

// A signed-in profile "Anna" on the real backend in a fresh home, and one view
// of the main layout shown on its own, offscreen. Widgets are found by
// objectName; only visible ones count.
class ViewTest : public ::testing::Test, protected UiBackend {
protected:
    ViewTest();
    ~ViewTest() override;

    template <class View>
    View* show() {
        auto* view = new View(context());
        view_.reset(view);
        view->resize(1100, 800);
        view->show();
        waitForViews();
        return view;
    }

    template <class T = QWidget>
    T* find(const QString& name) {
        for (T* w : view_->findChildren<T*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    void click(const QString& name);

    // The stored document, as text and as read.
    std::string fileText() const;
    FinanceData document() const;
    void store(const std::string& documentText);

    ViewContext context() {
        ViewContext ctx{*client, *session, dialogs};
        ctx.navigate = [this](ViewKey key) { navigations.push_back(key); };
        return ctx;
    }

    std::vector<ViewKey> navigations;  // every switch of view a view asked for

private:
    std::unique_ptr<QWidget> view_;
};

}  // namespace saldovyn::test
