#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

#include "widgets/ViewContext.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace saldovyn {

// The first page after every start and sign-out: the profiles with their
// protection marks, sign-in, new profile and the demo profile.
class StartPage : public QWidget {
    Q_OBJECT
public:
    StartPage(const ViewContext& ctx, QWidget* parent = nullptr);

    // Takes a new list of profile names and checks which are protected.
    void setProfiles(const QStringList& names);

signals:
    void enterProfile(const QString& userName);
    void profilesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildList();
    void fitList();
    void openProfile(const QString& name);
    void openNewUserDialog();
    void loadDemo();

    ViewContext ctx_;
    QStringList names_;
    QMap<QString, bool> marks_;
    QScrollArea* listScroll_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
};

}  // namespace saldovyn
