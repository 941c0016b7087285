#pragma once

#include <QWidget>

class QVBoxLayout;

namespace saldovyn {

// The pattern every view of the main layout follows: it shows "Laddar..." until
// its first read has finished. load() runs from the event loop right after the
// view was created; the window is painted just before, so the text is on the
// screen while a slow read (a password-derived key) runs. Reads stay on the GUI
// thread, one at a time. load() reads what the view needs (failures go to the
// console only) and then calls render(), which builds the content from the
// view's state; after each change the view reads again and renders again, and
// the user keeps the scroll position and the focused control.
class LoadingView : public QWidget {
    Q_OBJECT
public:
    explicit LoadingView(QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }

    // Shows the documents as they are now, after another program (the other
    // computer through a synced folder, a script) changed them on disk; the
    // session already holds the new versions. A view that shows a document
    // reads it again and keeps the scroll position, the selection, the focus
    // and what the user is typing; the default does nothing.
    virtual void followChangesOnDisk() {}

protected:
    virtual void load() = 0;
    // Builds the content shown in place of "Laddar..." (or the previous content).
    virtual QWidget* buildContent() = 0;
    // Replaces what the view shows with a freshly built content; the scroll
    // area around the view stays where it was, and the control that had the
    // focus gets it back when the new content has one of the same name.
    void render();

private:
    void paintThenLoad();
    // Runs the pending layout of this view and of every widget around it, so
    // that sizes and scroll ranges are final now rather than after the next
    // event-loop round.
    void layOutNow();

    QVBoxLayout* layout_;
    QWidget* content_;
    bool loading_ = true;
};

}  // namespace saldovyn
