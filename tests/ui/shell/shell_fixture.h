#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <memory>

#include "client/BackendClient.h"
#include "client/Session.h"
#include "shell/AppWindow.h"
#include "shell/ShellRoot.h"
#include "support/temp_home.h"
#include "support/ui_backend.h"
#include "widgets/OverlayDialog.h"
#include "doubles/scripted_dialogs.h"

namespace saldovyn::test {

// A fresh home with the real backend behind a real main window, offscreen.
// Widgets are found by objectName; only visible ones count, so what a test
// finds is what a user would see.
class ShellTest : public ::testing::Test, protected UiBackend {
protected:
    ShellTest();
    ~ShellTest() override;

    // Builds and shows the main window (after the test has prepared the disk).
    AppWindow& open();
    ShellRoot& root() { return *window_->root(); }

    template <class T = QWidget>
    T* find(const QString& name) {
        for (T* w : window_->findChildren<T*>(name)) {
            if (w->isVisible()) return w;
        }
        return nullptr;
    }
    // Asserts that the button is there and enabled, clicks it and waits for the views
    // it opened.
    void click(const QString& name);
    // Types into the visible field (keeps what is already there).
    void type(const QString& name, const QString& text);
    void pressEnter(const QString& name);
    QString text(const QString& labelName);
    // The icon shown on the start page's card of a profile ("🔒" or "👤").
    QString icon(const QString& profile);
    // The open overlay dialog of that objectName, or null.
    OverlayDialog* dialog(const QString& name) { return find<OverlayDialog>(name); }

    // Backend set-up through the real commands.
    void createProfile(const QString& name);
    void protect(const QString& name, const std::string& password);
    // Start page, click the profile, sign in when asked.
    void signIn(const QString& name, const QString& password = {});

private:
    std::unique_ptr<AppWindow> window_;
};

}  // namespace saldovyn::test
