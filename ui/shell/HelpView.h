#pragma once

#include <QWidget>

namespace saldovyn {

// "Hjälp": fixed Swedish text on what the application is for and how to use it.
// Reads and writes nothing.
class HelpView : public QWidget {
public:
    explicit HelpView(QWidget* parent = nullptr);
};

}  // namespace saldovyn
