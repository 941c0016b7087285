#pragma once

// For the test programs that drive widgets (header only: the support library
// itself stays free of Qt).
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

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
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

// Runs the posted events (deferred loads, deferred deletes) until none are left.
inline void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace saldovyn::test
