/*
 * Checks how the look of the program follows from the user's choice, the desktop's scheme and the
 * platform palette, and that the choice is stored and applied. The AppearanceTest cases drive the
 * radio buttons of the settings view and compare the result through expectLook(); the last test
 * puts combinations straight to theme::schemeFor(). The look is state of the whole process, so the
 * fixture's destructor resets it between tests.
 */
#include "widgets/Appearance.h"

#include <QAccessible>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>

#include "shell_fixture.h"
#include "widgets/Theme.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using theme::Appearance;
using theme::Colour;
using theme::Scheme;

QAccessibleInterface* accessible(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

class AppearanceTest : public ShellTest {
protected:
    ~AppearanceTest() override {
        // The look belongs to the process: the next test starts from the
        // platform's again (light, offscreen).
        theme::setDesktopScheme(std::nullopt);
        theme::setAppearance(Appearance::System);
    }

    // Expects a window on the start page, as it signs in first. The ASSERT leaves this helper but
    // not the calling test.
    void openSettings(const QString& user = QStringLiteral("Anna")) {
        signIn(user);
        click("nav:settings");
        ASSERT_NE(find<QGroupBox>("appearanceChoice"), nullptr);
    }
    void press(QWidget* widget, Qt::Key key) {
        // The arrow keys act from the focused button, so focus is moved there before the key is
        // sent.
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, key);
        waitForViews();
    }
    QRadioButton* choice(const char* name) { return find<QRadioButton>(QString::fromLatin1(name)); }
    QString stored() { return settings->value(QStringLiteral("appearance")).toString(); }
    // What the open settings view draws inside its first panel: the look the
    // user sees, not only what the palette says.
    QColor panelShows() {
        QWidget* panel = find<QLabel>("financePath")->parentWidget();
        // Samples the middle of the panel's width, 6 pixels above its bottom edge, to read the
        // background and not the content.
        return panel->grab().toImage().pixelColor(panel->width() / 2, panel->height() - 6);
    }
    // Needs the settings view open, since panelShows() looks up a label in it. Theme, application
    // palette and drawn pixel are compared separately, so a view that was not repainted fails even
    // when the palette is right.
    void expectLook(Scheme look) {
        EXPECT_EQ(theme::scheme(), look);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window),
                  theme::colour(Colour::Content, look));
        EXPECT_EQ(panelShows(), theme::colour(Colour::Surface, look));
    }
};

TEST_F(AppearanceTest, ThreeRadioButtonsChangeTheLookAtOnceAndAreKeptForTheComputer) {
    createProfile("Anna");
    createProfile("Bo");
    open();
    openSettings();

    QGroupBox* group = find<QGroupBox>("appearanceChoice");
    EXPECT_EQ(accessible(group)->role(), QAccessible::Grouping);
    EXPECT_EQ(accessible(group)->text(QAccessible::Name), QStringLiteral("Utseende"));
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"appearanceSystem", "Som systemet"},
                   {"appearanceLight", "Ljust"},
                   {"appearanceDark", "Mörkt"}};
    for (const auto& b : buttons) {
        QRadioButton* button = choice(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(accessible(button)->role(), QAccessible::RadioButton);
        EXPECT_EQ(accessible(button)->text(QAccessible::Name), QString::fromUtf8(b.text));
    }
    EXPECT_TRUE(choice("appearanceSystem")->isChecked()) << "the default";
    expectLook(Scheme::Light);

    // The arrow keys move within the group and choose as they go.
    press(choice("appearanceSystem"), Qt::Key_Down);
    EXPECT_TRUE(choice("appearanceLight")->isChecked());
    EXPECT_EQ(stored(), QStringLiteral("light"));
    press(choice("appearanceLight"), Qt::Key_Down);
    EXPECT_TRUE(choice("appearanceDark")->isChecked());
    EXPECT_EQ(stored(), QStringLiteral("dark"));
    expectLook(Scheme::Dark);

    // Another profile on this computer finds the same choice.
    click("logoutButton");
    // The choice is kept outside the profiles, so Bo starts with what Anna chose.
    openSettings(QStringLiteral("Bo"));
    EXPECT_TRUE(choice("appearanceDark")->isChecked());
    expectLook(Scheme::Dark);
    press(choice("appearanceDark"), Qt::Key_Up);
    EXPECT_EQ(stored(), QStringLiteral("light"));
    expectLook(Scheme::Light);
}

TEST_F(AppearanceTest, AsTheSystemFollowsTheDesktopUntilTheUserChoosesALook) {
    createProfile("Anna");
    open();
    openSettings();
    theme::setDesktopScheme(Scheme::Dark);
    expectLook(Scheme::Dark);

    choice("appearanceLight")->click();
    waitForViews();
    expectLook(Scheme::Light);
    // The desktop already was dark, so it goes to light and back to make real changes; neither may
    // move a look the user has chosen. It is left dark, which is what "as the system" picks up
    // below.
    theme::setDesktopScheme(Scheme::Light);
    theme::setDesktopScheme(Scheme::Dark);
    expectLook(Scheme::Light);

    choice("appearanceSystem")->click();
    waitForViews();
    EXPECT_EQ(stored(), QStringLiteral("system"));
    expectLook(Scheme::Dark);
    theme::setDesktopScheme(std::nullopt);
    expectLook(Scheme::Light);  // the offscreen platform's palette is light
}

TEST_F(AppearanceTest, AWindowStartsInTheStoredLook) {
    createProfile("Anna");
    // Stored before open(), because the window is to read it as it starts.
    settings->setValue(QStringLiteral("appearance"), QStringLiteral("dark"));
    open();
    // Checked before anyone signs in: the look does not wait for a profile.
    EXPECT_EQ(theme::scheme(), Scheme::Dark);
    openSettings();
    EXPECT_TRUE(choice("appearanceDark")->isChecked());
    expectLook(Scheme::Dark);
}

// With nothing from the desktop, a dark platform palette means dark.
TEST(Appearance, TheChoiceAndTheDesktopDecideTheLook) {
    // The window colours are far apart, one near white and one near black; they decide the look
    // just in the two rows without a desktop scheme.
    const QPalette light(Qt::black, QColor(0xef, 0xef, 0xef));
    const QPalette dark(Qt::white, QColor(0x2a, 0x2a, 0x2a));
    // In the first four rows the inputs that should lose point the other way. In the first,
    // desktop and platform are both dark while the choice is light, so a wrong order of precedence
    // gives the wrong look.
    struct Case {
        Appearance choice;
        std::optional<Scheme> desktop;
        const QPalette& platform;
        Scheme look;
    } const cases[] = {
        {Appearance::Light, Scheme::Dark, dark, Scheme::Light},
        {Appearance::Dark, Scheme::Light, light, Scheme::Dark},
        {Appearance::System, Scheme::Dark, light, Scheme::Dark},
        {Appearance::System, Scheme::Light, dark, Scheme::Light},
        {Appearance::System, std::nullopt, dark, Scheme::Dark},
        {Appearance::System, std::nullopt, light, Scheme::Light},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(theme::schemeFor(c.choice, c.desktop, c.platform), c.look)
            << static_cast<int>(c.choice) << " " << c.desktop.has_value();
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
