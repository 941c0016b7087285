/*
 * Builds the help page once, in the constructor, as a fixed tree of frames and labels.
 * addSection() puts a frame in the column and returns the layout inside it, so the caller fills a
 * section that is already in place; addGoal() nests a smaller box in such a layout. The wording
 * sits in UTF-8 literals: text() decodes one of them, while list() joins items into HTML that has
 * to go through rich(). No pointer is kept afterwards, since the widgets belong to their Qt
 * parents.
 */
#include "shell/HelpView.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// A light grey section with a blue left edge and a heading.
QVBoxLayout* addSection(QVBoxLayout* column, const QString& title, const char* name) {
    // Made without a parent: addWidget() below hands it to the widget that the column's layout
    // serves, which then owns it.
    auto* section = new QFrame;
    // Latin-1 is enough because the names passed in are plain ASCII; the title comes as a QString,
    // already decoded.
    section->setObjectName(QString::fromLatin1(name));
    theme::setRole(section, Role::HelpSection);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(24, 18, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(makeLabel(title, Role::PanelTitle));
    column->addWidget(section);
    // The inner layout, not the frame, so that what the caller adds lands below the heading and
    // inside the section.
    return layout;
}

// Items may hold <b>…</b>; the texts are fixed, nothing is inserted.
QString list(const char* tag, std::initializer_list<const char*> items) {
    // The tag is "ol" for numbered steps or "ul" for bullets. The list's own top and bottom
    // margins are zero, so the gap to its neighbours comes from the layout around it.
    QString html = QStringLiteral("<%1 style=\"margin-top:0px; margin-bottom:0px;\">")
                       .arg(QString::fromLatin1(tag));
    for (const char* item : items) {
        // Items go in unescaped, which lets their bold tags work; a literal ampersand or less-than
        // sign would have to be written as an HTML entity.
        html += QStringLiteral("<li style=\"margin-bottom:4px;\">") + QString::fromUtf8(item) +
                QStringLiteral("</li>");
    }
    // arg() applies to the closing tag alone, not to the joined text, so a percent sign followed
    // by a digit in an item stays as written.
    return html + QStringLiteral("</%1>").arg(QString::fromLatin1(tag));
}

// The literals must be UTF-8: a letter such as å takes two bytes there, and fromLatin1() would
// show it as two wrong characters.
QLabel* text(const char* utf8) { return makeLabel(QString::fromUtf8(utf8), Role::Body); }
// Takes a QString because list() has already decoded its items; a single literal with bold tags
// has to be decoded by the caller.
QLabel* rich(const QString& html) { return makeRichLabel(html, Role::Body); }

// Adds one goal as a box at the end of a section, from top to bottom: title, question,
// explanation, steps. The first three are UTF-8 literals decoded here, while steps must be
// finished HTML as list() returns it.
void addGoal(QVBoxLayout* layout, const char* title, const char* question, const char* line,
             const QString& steps) {
    auto* box = new QFrame;
    theme::setRole(box, Role::GoalBox);
    auto* goal = new QVBoxLayout(box);
    goal->setContentsMargins(18, 14, 18, 14);
    goal->setSpacing(8);
    goal->addWidget(makeLabel(QString::fromUtf8(title), Role::GoalTitle));
    goal->addWidget(makeLabel(QString::fromUtf8(question), Role::GoalQuestion));
    goal->addWidget(text(line));
    goal->addWidget(rich(steps));
    layout->addWidget(box);
}

}  // namespace

HelpView::HelpView(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Set by makeCentredColumn() through a reference, so nothing can be added to it before that
    // call.
    QVBoxLayout* column = nullptr;
    outer->addWidget(makeCentredColumn(column, 800));
    // Takes up spare height, so that a page shorter than the window stays at its top.
    outer->addStretch();
    column->addWidget(makeHeading(QStringLiteral("Hjälp")));

    // The layout is kept in a variable because this section gets several children; sections with a
    // single label use the returned layout directly.
    QVBoxLayout* start = addSection(column, QStringLiteral("Kom igång"), "helpStart");
    start->addWidget(text("Välj det mål som passar dig bäst för att komma igång med appen."));
    // Numbered, since the steps build on each other: an account has to be added before its balance
    // can be filled in. Bold marks names in the interface, so a renamed page needs a change here
    // too.
    addGoal(start, "Mål 1: Få koll på din ekonomi", "\"Blir jag rikare eller fattigare över tid?\"",
            "Följ din totala \"förmögenhet\" (tillgångar minus skulder) månad för månad för att "
            "se den långsiktiga trenden.",
            list("ol", {"Gå till <b>Konton</b> och lägg till dina bankkonton (lönekonto, "
                        "sparkonto, ISK, etc.) samt eventuella skulder (bolån, studielån, billån)",
                        "Den 5:e varje månad: Logga in på din internetbank och notera saldot för "
                        "varje konto",
                        "Gå till <b>Översikt</b> och fyll i månadens saldon i tabellen",
                        "Följ din förmögenhetsutveckling över tid i diagrammet"}));
    addGoal(start, "Mål 2: Analysera dina utgifter", "\"Vart tar mina pengar vägen?\"",
            "Importera och kategorisera dina transaktioner för att se exakt var pengarna går "
            "varje månad.",
            list("ol", {"Logga in på din internetbank",
                        "Exportera dina transaktioner för den period du vill analysera (välj CSV- "
                        "eller Excel-format)",
                        "Gå till <b>Transaktioner</b> och klicka på <b>Importera</b>",
                        "Klistra in transaktionerna och välj rätt konto",
                        "Kategorisera varje transaktion (appen föreslår kategorier baserat på "
                        "tidigare val)",
                        "Gå till <b>Sammanfattning</b>-fliken för att se var pengarna går"}));

    QVBoxLayout* safety =
        addSection(column, QStringLiteral("Säkerhet och datalagring"), "helpSecurity");
    safety->addWidget(
        text("All din data lagras lokalt på din dator \u2013 ingen information skickas till "
             "molnet eller externa servrar. Detta innebär att du har full kontroll över din "
             "ekonomiska information."));
    // Comes on top of the section's spacing of 10, so the two paragraphs stand 16 apart.
    safety->addSpacing(6);
    safety->addWidget(rich(QString::fromUtf8(
        "För att se exakt var dina datafiler ligger, gå till <b>Inställningar</b> i sidomenyn. "
        "Där visas sökvägen till dina datafiler. Du kan använda denna information för att:")));
    // Bullets, as the three uses are alternatives with no order between them.
    safety->addWidget(
        rich(list("ul", {"Säkerhetskopiera dina data manuellt", "Flytta data mellan datorer",
                         "Återställa data från en säkerhetskopia"})));

    QVBoxLayout* twoComputers =
        addSection(column, QStringLiteral("Använda Saldovyn på två datorer"), "helpTwoComputers");
    twoComputers->addWidget(
        text("Saldovyn har ingen egen server. Vill ni föra samma hushålls historik på två "
             "datorer lägger ni datamappen i en mapp som en synkroniseringstjänst håller lika "
             "på båda, till exempel Syncthing, Nextcloud eller Dropbox."));
    // Numbered, because the folder has to be chosen before the configuration can name it, and the
    // restart comes last. The bold paths.data_directory is what users type into their
    // configuration file, so it has to match the key that is read there.
    twoComputers->addWidget(rich(list(
        "ol", {"Välj en mapp som tjänsten synkroniserar, till exempel <b>~/Sync/saldovyn</b>",
               "Öppna konfigurationsfilen som visas under <b>Inställningar</b> → "
               "<b>Konfigurationsfil</b> och ange mappen som <b>paths.data_directory</b>, på "
               "båda datorerna",
               "Starta om Saldovyn; under <b>Inställningar</b> → <b>Datalagring</b> ser du att "
               "datafilerna nu ligger i den synkroniserade mappen"})));
    // Describes how edits are saved, how changes from the other computer show up and when the
    // password is asked for again. A change to that behaviour has to be followed here by hand.
    twoComputers->addWidget(
        text("Båda datorerna kan ha samma användare öppen samtidigt. Varje ändring gäller en "
             "sak (en cell, ett kontos ändrade uppgifter, en transaktions kategori) och sparas "
             "i filen så som den ser ut just då, så att en ändring från den andra datorn finns "
             "kvar. Det som ändras på den andra datorn syns här inom ett par sekunder, utan att "
             "det du skriver försvinner. Har lösenordet ändrats på den andra datorn ber "
             "Saldovyn om det nya innan något sparas. Krypterade filer förblir krypterade i den "
             "synkroniserade mappen."));

    addSection(column, QStringLiteral("Syfte"), "helpPurpose")
        ->addWidget(text("Syftet med denna app är att ge dig en överblick över din ekonomi, för "
                         "att se om du blir rikare eller fattigare över tid."));
    // The 5th also appears in the first goal's steps and, as 5 February, in the section on
    // securities; a new date has to be changed in all three.
    addSection(column, QStringLiteral("Månadsrutin"), "helpRoutine")
        ->addWidget(text("Den 5:e varje månad kontrollerar du saldot på alla dina konton och för "
                         "in det i appen. Du kan sedan se trenden för din förmögenhet (tillgångar "
                         "- skulder)."));
    addSection(column, QStringLiteral("Värdepapper"), "helpSecurities")
        ->addWidget(text("På grund av fluktuationer i aktiekurser bör saldot på "
                         "värdepapperskonton endast registreras en gång per år (5 februari). "
                         "Övriga månader används föregående månads saldo, men justerat för "
                         "eventuella insättningar eller uttag som gjorts."));
    // Plain wording with no link to the table's key handling, so a changed key must be changed
    // here as well.
    addSection(column, QStringLiteral("Snabbtangenter (Översikt-tabellen)"), "helpKeys")
        ->addWidget(
            rich(list("ul", {"<b>Dubbelklick</b> - Redigera cell", "<b>Enter</b> - Spara och stäng",
                             "<b>Tab</b> - Spara och gå till nästa cell",
                             "<b>Shift+Tab</b> - Spara och gå till föregående cell",
                             "<b>Escape</b> - Avbryt utan att spara"})));
    // Spare height inside the column gathers below the last section and does not pull the sections
    // apart.
    column->addStretch();
}

}  // namespace saldovyn
