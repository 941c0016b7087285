#include "shell/AppWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace saldovyn {

AppWindow::AppWindow(BackendClient& client, Session& session, QWidget* parent)
    : QMainWindow(parent), client_(client), session_(session) {
    setWindowTitle("Saldovyn");
    resize(1400, 800);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addStretch();
    for (const char* text : {"Norrlyse", "Saldovy", "Analys - Prognos - Admin"}) {
        auto* label = new QLabel(QString::fromUtf8(text), central);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch();
    setCentralWidget(central);
}

}  // namespace saldovyn
