#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <string>

namespace saldovyn {

// Appends "<word> <microseconds since the epoch>" and a newline to `path` (the
// start-up measurement reads these lines; scripts/measure-startup.sh).
inline void appendMarker(const std::string& path, const char* word) {
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    if (std::FILE* file = std::fopen(path.c_str(), "a")) {
        std::fprintf(file, "%s %lld\n", word, static_cast<long long>(now));
        std::fclose(file);
    }
}

// Calls `then` once the first window's first exposure has been handled: the
// widgets have painted and the backing store has gone to the display. Then
// removes itself.
template <class Then>
class FirstShown : public QObject {
public:
    explicit FirstShown(Then then) : QObject(QCoreApplication::instance()), then_(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !watched->isWindowType()) return false;
        // Delivered here, so that `then` follows the paint the exposure
        // causes; the event is then taken as handled.
        watched->event(event);
        if (!static_cast<QWindow*>(watched)->isExposed()) return true;
        QCoreApplication::instance()->removeEventFilter(this);
        then_();
        deleteLater();
        return true;
    }

private:
    Then then_;
};

}  // namespace saldovyn
