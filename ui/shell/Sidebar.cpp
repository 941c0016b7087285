/*
 * Builds the dark column at the left of the main window and draws its logo. The constructor walks
 * viewTable() once, makes a button for each row that has an icon and files it in buttons_ under
 * the row's key; setCurrent and setTransactionsVisible later work through that map. Clicks leave
 * as signals, navigateRequested with a key or logoutRequested, so nothing here switches a view or
 * ends a session itself.
 */
#include "shell/Sidebar.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ViewFactory.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

LogoWidget::LogoWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(48, 48);
    setObjectName(QStringLiteral("logo"));
}

void LogoWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / 24.0, height() / 24.0);  // drawn on a 24 × 24 grid
    painter.setPen(Qt::NoPen);
    struct Bar {
        qreal x, top, opacity;
    };
    // Each bar ends at y = 21 whatever its top, because the height is 21 - top: the three are 7,
    // 11 and 16 units high. On the 48-pixel widget one unit is two pixels.
    for (const Bar& bar : {Bar{3, 14, 0.6}, Bar{10, 10, 0.8}, Bar{17, 5, 1.0}}) {
        painter.setOpacity(bar.opacity);
        painter.setBrush(theme::colour(theme::Colour::Accent));
        painter.drawRoundedRect(QRectF(bar.x, bar.top, 4, 21 - bar.top), 1, 1);
    }
    // The painter keeps its opacity after the loop; setting it here keeps the line opaque whatever
    // the last bar used.
    painter.setOpacity(1.0);
    QPen pen(theme::colour(theme::Colour::Accent), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF line[] = {{4, 8}, {10, 5}, {16, 7}, {21, 3}};
    painter.drawPolyline(line, 4);
}

Sidebar::Sidebar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sidebar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(220);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 22, 16, 20);
    headerRow->setSpacing(12);
    headerRow->addWidget(new LogoWidget(header), 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(0);
    auto* brand = makeLabel(QStringLiteral("Norrlyse"), Role::SidebarBrand, header);
    QFont brandFont = brand->font();
    brandFont.setCapitalization(QFont::SmallCaps);
    brand->setFont(brandFont);
    setLetterSpacing(brand, 2.5);
    auto* title = makeLabel(QStringLiteral("Saldovy"), Role::SidebarTitle, header);
    title->setAlignment(Qt::AlignLeft);
    words->addWidget(brand);
    words->addWidget(title);
    headerRow->addLayout(words, 1);
    column->addWidget(header);

    // Makes a new line at each call, since a widget can sit in only one place: one goes under the
    // header, one above the footer.
    auto rule = [this] {
        auto* line = new QFrame(this);
        theme::setRole(line, Role::SidebarRule);
        line->setFixedHeight(1);
        return line;
    };
    column->addWidget(rule());
    column->addSpacing(12);

    for (const ViewEntry& entry : viewTable()) {
        // A row without an icon gets no button and so no entry in buttons_.
        if (!entry.icon) continue;
        auto* button = makeIconButton(QString::fromUtf8(entry.icon),
                                      QStringLiteral("  ") + QString::fromUtf8(entry.title),
                                      Role::Nav, 18, this);
        button->setObjectName(QStringLiteral("nav:") + QString::fromLatin1(entry.name));
        // The property that setCurrent switches. It starts at false on each button, so no entry is
        // marked until setCurrent runs.
        button->setProperty("current", false);
        // The slot runs long after the loop has ended, so it captures the key by value.
        const ViewKey key = entry.key;
        connect(button, &QPushButton::clicked, this, [this, key] { emit navigateRequested(key); });
        buttons_[key] = button;
        column->addWidget(button);
    }
    // Takes up the spare height, which keeps the navigation at the top and the footer at the
    // bottom.
    column->addStretch();

    column->addWidget(rule());
    auto* footer = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(16, 14, 16, 18);
    footerColumn->setSpacing(10);
    auto* userRow = new QHBoxLayout;
    userRow->setSpacing(8);
    auto* userIcon = new QLabel(footer);
    userIcon->setPixmap(emojiPixmap(QStringLiteral("👤"), 18));
    userIcon->setAccessibleName(QStringLiteral("Inloggad användare"));
    userRow->addWidget(userIcon);
    user_ = makeLabel(QString(), Role::UserIndicator, footer);
    user_->setObjectName(QStringLiteral("userIndicator"));
    user_->setWordWrap(false);
    userRow->addWidget(user_, 1);
    footerColumn->addLayout(userRow);
    auto* logout =
        makeIconButton(QStringLiteral("🚪"), QStringLiteral("  Logga ut"), Role::Logout, 18, footer);
    logout->setObjectName(QStringLiteral("logoutButton"));
    connect(logout, &QPushButton::clicked, this, &Sidebar::logoutRequested);
    footerColumn->addWidget(logout);
    column->addWidget(footer);

    setUserName(QString());
}

// Writes the flag on every button and not just on the new one, so the former entry is cleared in
// the same pass.
void Sidebar::setCurrent(ViewKey key) {
    for (auto it = buttons_.begin(); it != buttons_.end(); ++it) {
        theme::setStyleFlag(it.value(), "current", it.key() == key);
    }
}

void Sidebar::setTransactionsVisible(bool visible) {
    // Relies on the Transactions row having an icon in viewTable(): for a key without a button,
    // operator[] would insert a null pointer.
    buttons_[ViewKey::Transactions]->setVisible(visible);
}

void Sidebar::setUserName(const QString& name) {
    user_->setText(name);
    // The label keeps to one line in a column 220 pixels wide, so the tooltip carries a name that
    // does not fit.
    user_->setToolTip(name);
}

}  // namespace saldovyn
