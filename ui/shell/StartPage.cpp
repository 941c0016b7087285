/*
 * Shows the profiles on a centred card over a gradient and takes the user into one of them.
 * setProfiles stores the names, asks the backend which have a password and lets rebuildList make a
 * button for each; fitList then sizes the scroll area. Each way in ends with enterProfile. An
 * unprotected profile, a new one and the demo clear the session password first, while a protected
 * one goes through PasswordPrompt, whose signedIn signal is passed on.
 */
#include "shell/StartPage.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "shell/NewUserDialog.h"
#include "shell/PasswordPrompt.h"
#include "widgets/Console.h"
#include "widgets/Painting.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

StartPage::StartPage(const ViewContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("startPage"));

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("startCard"));
    theme::setRole(card, Role::StartCard);
    card->setMaximumWidth(480);
    card->setMinimumWidth(320);
    addDropShadow(card, 40, 10, 110);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(40, 36, 40, 36);
    column->setSpacing(0);

    auto* brand = makeLabel(QStringLiteral("Norrlyse"), Role::StartBrand, card);
    QFont brandFont = brand->font();
    brandFont.setCapitalization(QFont::AllUppercase);
    brand->setFont(brandFont);
    setLetterSpacing(brand, 4);
    auto* title = makeLabel(QStringLiteral("Saldovy"), Role::StartTitle, card);
    auto* subtitle =
        makeLabel(QStringLiteral("Analys - Prognos - Admin"), Role::StartSubtitle, card);
    auto* heading = makeLabel(QStringLiteral("Välj användare"), Role::StartHeading, card);
    // One line each: a label that may wrap is laid out again for every width
    // the layout tries, which made the texts of this card a tenth of a start.
    for (QLabel* label : {brand, title, subtitle, heading}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(false);
    }
    column->addWidget(brand);
    column->addSpacing(6);
    column->addWidget(title);
    column->addSpacing(4);
    column->addWidget(subtitle);
    column->addSpacing(28);
    column->addWidget(heading);
    column->addSpacing(14);

    // Scrolls on its own when there are more profiles than fit the card.
    listScroll_ = new QScrollArea(card);
    listScroll_->setObjectName(QStringLiteral("profileScroll"));
    listScroll_->setFrameShape(QFrame::NoFrame);
    listScroll_->setWidgetResizable(true);
    listScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("profileList"));
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(8);
    // The layout has to be on the list before this call, or the scroll area would not show the
    // list.
    listScroll_->setWidget(list_);
    column->addWidget(listScroll_);
    column->addSpacing(22);

    auto* newUser = makeButton(QStringLiteral("+ Ny användare"), Role::Primary, card);
    newUser->setObjectName(QStringLiteral("newUserButton"));
    auto* demo = makeButton(QStringLiteral("Ladda demo"), Role::Outline, card);
    demo->setObjectName(QStringLiteral("demoButton"));
    column->addWidget(newUser);
    column->addSpacing(10);
    column->addWidget(demo);
    connect(newUser, &QPushButton::clicked, this, &StartPage::openNewUserDialog);
    connect(demo, &QPushButton::clicked, this, &StartPage::loadDemo);

    // At most 480 wide, narrower only when the window is.
    auto* row = new QHBoxLayout;
    // With stretch 1000 against 1 on either side the card gets nearly all the width until its
    // maximum stops it; the two side stretches then share the rest equally and centre it.
    row->addStretch(1);
    row->addWidget(card, 1000);
    row->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    // No names are known yet, so this puts up the "no users" line until setProfiles is called. It
    // uses list_, listLayout_ and listScroll_, so it has to come after they are made.
    rebuildList();
}

void StartPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDiagonalGradient(painter, rect(), theme::colour(theme::Colour::Slate),
                          theme::colour(theme::Colour::SlateLight));
}

void StartPage::setProfiles(const QStringList& names) {
    names_ = names;
    // Until every check is done each profile shows as unprotected; the marks
    // are then replaced at once.
    QMap<QString, bool> marks;
    for (const QString& name : names) {
        auto protectedProfile = ctx_.client.hasPassword(ss(name));
        // A failed check shows the profile as unprotected; opening it checks again.
        if (!protectedProfile) logFailure("Failed to check password:", protectedProfile.error());
        // ok() is tested first because the value may be read only after a check that succeeded.
        marks[name] = protectedProfile.ok() && *protectedProfile;
    }
    // The map is replaced whole, so marks of profiles that are no longer listed go with it.
    marks_ = marks;
    rebuildList();
}

void StartPage::rebuildList() {
    // takeAt hands over the layout item but not the widget inside it, so the two are disposed of
    // separately. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once, because deleteLater leaves the widget a child of list_ until control
            // is back in the event loop. Deleting it directly would break openProfile, which can
            // get here from the clicked signal of one of these very buttons.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (names_.isEmpty()) {
        auto* empty = makeLabel(QStringLiteral("Inga användare finns ännu."), Role::Muted, list_);
        empty->setObjectName(QStringLiteral("noUsersLabel"));
        empty->setWordWrap(false);
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 8, 0, 8);
        listLayout_->addWidget(empty);
        fitList();
        return;
    }
    for (const QString& name : names_) {
        const bool locked = marks_.value(name, false);
        const QString icon = locked ? QStringLiteral("🔒") : QStringLiteral("👤");
        auto* button = makeIconButton(icon, QStringLiteral("  ") + name, Role::Profile, 20, list_);
        button->setObjectName(QStringLiteral("profile:") + name);
        if (locked) button->setAccessibleName(name + QStringLiteral(", lösenordsskyddad"));
        connect(button, &QPushButton::clicked, this, [this, name] { openProfile(name); });
        listLayout_->addWidget(button);
    }
    fitList();
}

void StartPage::fitList() {
    constexpr int kMaxListHeight = 340;
    // New rows count towards the size only once they are not hidden.
    for (QWidget* row : list_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The old rows are still children of list_ at this point. The hide() in rebuildList set
        // this attribute on them, so they are passed over and do not come back on screen.
        if (!row->testAttribute(Qt::WA_WState_ExplicitShowHide)) row->show();
    }
    // For example, 3 rows of 40 pixels with 8 between them ask for 136 and get it; 10 such rows
    // ask for 472, so the area stops at 340 and scrolls.
    listScroll_->setFixedHeight(qMin(list_->sizeHint().height(), kMaxListHeight));
}

void StartPage::openProfile(const QString& name) {
    // Checked again on the click: the marks may be older than the profile's
    // password, and a protected profile must never open without one.
    bool isProtected = marks_.value(name, false);
    auto fresh = ctx_.client.hasPassword(ss(name));
    if (fresh.ok()) {
        isProtected = *fresh;
    } else {
        logFailure("Failed to check password:", fresh.error());
    }
    // The list is rebuilt only when the mark has changed. That discards the button whose click is
    // being handled, and `name` refers to a copy held by that button's connection; both stay valid
    // because rebuildList only schedules the deletion.
    if (marks_.value(name, false) != isProtected) {
        marks_[name] = isProtected;
        rebuildList();
    }
    if (isProtected) {
        auto* prompt = new PasswordPrompt(this, ctx_, name);
        connect(prompt, &PasswordPrompt::signedIn, this, &StartPage::enterProfile);
        // open() does not wait for the answer: the profile is entered later, when the prompt emits
        // signedIn, hence the return below.
        prompt->open();
        return;
    }
    // Drops a password left in the session by an earlier profile. This comes before the signal,
    // since its receivers may use the session straight away.
    ctx_.session.setSessionPassword(std::nullopt);
    emit enterProfile(name);
}

void StartPage::openNewUserDialog() {
    auto* dialog = new NewUserDialog(this, ctx_);
    // The dialog reports through this signal after open() has returned. If it closes without
    // emitting it, the profile list and the session are left as they were.
    connect(dialog, &NewUserDialog::created, this, [this](const QString& name) {
        emit profilesChanged();
        ctx_.session.setSessionPassword(std::nullopt);
        emit enterProfile(name);
    });
    dialog->open();
}

void StartPage::loadDemo() {
    const Status status = ctx_.client.callVoid("load_demo_user");
    // On failure the page stays as it is: no signal goes out and the session password is not
    // touched.
    if (!status) {
        logFailure("Failed to load demo user:", status.error());
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte ladda demo-användare"));
        return;
    }
    emit profilesChanged();
    ctx_.session.setSessionPassword(std::nullopt);
    // The name is fixed here, so it has to be the one that load_demo_user gives its profile.
    emit enterProfile(QStringLiteral("demo"));
}

}  // namespace saldovyn
