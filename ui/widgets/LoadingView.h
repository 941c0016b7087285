#pragma once

#include <QWidget>

class QVBoxLayout;

namespace saldovyn {

// The pattern every view of the main layout follows: it shows "Laddar..." until
// its first read has finished. load() runs from the event loop right after the
// view was created, so the text is painted before a slow read (a password-derived
// key) starts. load() reads what the view needs (failures go to the console
// only) and then calls render(), which builds the content from the view's state;
// after each change the view reads again and renders again.
class LoadingView : public QWidget {
    Q_OBJECT
public:
    explicit LoadingView(QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }

protected:
    virtual void load() = 0;
    // Builds the content shown in place of "Laddar..." (or the previous content).
    virtual QWidget* buildContent() = 0;
    // Replaces what the view shows with a freshly built content.
    void render();

private:
    QVBoxLayout* layout_;
    QWidget* content_;
    bool loading_ = true;
};

}  // namespace saldovyn
