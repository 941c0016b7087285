#pragma once

// For the test programs that drive widgets (header only: the support library
// itself stays free of Qt).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <chrono>
#include <memory>
#include <string_view>

#include "doubles/built_chart_plugin.h"

namespace saldovyn::test {

// One QApplication for the whole test program; register it once per program
// with ::testing::AddGlobalTestEnvironment.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "saldovyn_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        useBuiltChartPlugin();
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

// Runs what is queued now, and what that queues in turn, until the queue is
// empty: posted events, due timers (a view's deferred load) and deferred deletes.
inline void processQueued() {
    // With a time bound Qt keeps going while there is something to run; the
    // bound only guards against a timer that is always due.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until `condition` holds; fails the test, naming `what`,
// when it does not within `timeout`. Returns whether it held.
template <class Condition>
bool waitUntil(Condition&& condition, std::string_view what,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "gave up after " << timeout.count() << " ms waiting until " << what;
            return false;
        }
        processQueued();
        // Nothing queued made it true: something outside (a process, a file)
        // has to happen first, so do not spin.
        if (!condition()) QThread::msleep(1);
    }
    return true;
}

}  // namespace saldovyn::test
