#pragma once

#include <QStringList>

#include "widgets/LoadingView.h"
#include "widgets/ViewContext.h"

namespace saldovyn {

// "Inställningar": the open profile's data files, the transactions feature, the
// password, the configuration file, renaming and deleting the profile.
class SettingsView : public LoadingView {
    Q_OBJECT
public:
    explicit SettingsView(const ViewContext& ctx, QWidget* parent = nullptr);

protected:
    void load() override;
    QWidget* buildContent() override;

private:
    QWidget* dataSection();
    QWidget* featureSection();
    QWidget* appearanceSection();
    QWidget* passwordSection();
    QWidget* configSection();
    QWidget* renameSection();
    QWidget* deleteSection();

    void setTransactionsEnabled(bool enabled);
    void openPasswordDialog();
    void confirmRemovePassword();
    void confirmResetConfig();
    void openRenameDialog();
    void confirmDelete();
    void endSession();

    ViewContext ctx_;
    QString userName_;
    QString financePath_;
    QString transactionsPath_;
    QString configPath_;
    QStringList profiles_;
    bool protected_ = false;
    bool transactionsEnabled_ = false;
};

}  // namespace saldovyn
