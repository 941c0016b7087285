#pragma once

// For the widget test programs only (the backend's tests stay free of Qt).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSettings>
#include <QString>
#include <memory>

#include "client/BackendClient.h"
#include "client/Session.h"
#include "support/qt_environment.h"
#include "support/temp_home.h"
#include "widgets/LoadingView.h"
#include "doubles/scripted_dialogs.h"

namespace saldovyn::test {

// True when no view in any window still shows "Laddar...".
inline bool viewsLoaded() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (const LoadingView* view : window->findChildren<LoadingView*>()) {
            if (view->isLoading()) return false;
        }
    }
    return true;
}

// After an action: what it queued has run and every view it opened has loaded.
inline void waitForViews() {
    processQueued();
    waitUntil(viewsLoaded, "every view has loaded");
}

// Asserts that the button is there and enabled, clicks it and waits for the
// views it opened.
inline void clickButton(QAbstractButton* button, const QString& name) {
    ASSERT_NE(button, nullptr) << "no visible button " << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString() << " is disabled";
    button->click();
    waitForViews();
}

// A fresh home with the real backend behind the interface: the persistent
// key-value store, the session, the command client and the scripted dialogs.
// A question the test did not script fails it, and so does an answer that no
// question took.
struct UiBackend {
    UiBackend()
        : settings(std::make_unique<QSettings>(
              QString::fromStdString((home.path() / "settings.ini").string()),
              QSettings::IniFormat)),
          session(std::make_unique<Session>(*settings)),
          client(std::make_unique<InProcessClient>(home.config())) {
        dialogs.onUnscripted = [](const QString& question) {
            ADD_FAILURE() << "a question the test did not script: " << question.toStdString();
        };
    }
    ~UiBackend() {
        EXPECT_TRUE(dialogs.answers.empty()) << dialogs.answers.size() << " answer(s) never asked for";
        EXPECT_TRUE(dialogs.savePaths.isEmpty())
            << "save paths never asked for: " << dialogs.savePaths.join(", ").toStdString();
        EXPECT_TRUE(dialogs.openPaths.isEmpty())
            << "open paths never asked for: " << dialogs.openPaths.join(", ").toStdString();
    }
    UiBackend(const UiBackend&) = delete;
    UiBackend& operator=(const UiBackend&) = delete;

    TempHome home;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Session> session;
    std::unique_ptr<BackendClient> client;
    ScriptedDialogs dialogs;
};

}  // namespace saldovyn::test
