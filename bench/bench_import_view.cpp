// The balance import view with a large paste: every change of the text is
// parsed, previewed and shown at once, so one change must stay well below what
// a typist notices.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCursor>
#include <cstdio>
#include <cstdlib>

#include "client/BackendClient.h"
#include "client/Session.h"
#include "networth/BalanceImportView.h"
#include "shell/NewUserDialog.h"
#include "widget_bench_main.h"
#include "doubles/scripted_dialogs.h"

using namespace saldovyn;

namespace {

// `lines` dated rows under a header of `accounts` names, TSV with decimal commas.
QString pasteText(int accounts, int lines) {
    QString text = QStringLiteral("Datum");
    for (int a = 0; a < accounts; ++a) text += QStringLiteral("\tKonto %1").arg(a);
    text += QLatin1Char('\n');
    for (int m = 0; m < lines; ++m) {
        const int index = 1700 * 12 + m;
        text += QStringLiteral("%1-%2-05")
                    .arg(index / 12, 4, 10, QLatin1Char('0'))
                    .arg(index % 12 + 1, 2, 10, QLatin1Char('0'));
        for (int a = 0; a < accounts; ++a) text += QStringLiteral("\t%1,50").arg(1000 + a * 37 + m);
        text += QLatin1Char('\n');
    }
    return text;
}

void BM_ImportViewChange(benchmark::State& state) {
    QTemporaryDir home;
    ::setenv("HOME", qPrintable(home.path()), 1);
    ::setenv("XDG_STATE_HOME", qPrintable(home.filePath(QStringLiteral(".local/state"))), 1);
    QSettings settings(home.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Session session(settings);
    InProcessClient client{AppConfig{}};
    ScriptedDialogs dialogs;
    if (!createProfile(client, QStringLiteral("Bänk")).ok()) {
        state.SkipWithError("cannot create the profile");
        return;
    }
    session.setCurrentUser("Bänk");
    BalanceImportView view(ViewContext{client, session, dialogs});
    view.resize(1100, 800);
    view.show();
    QCoreApplication::processEvents();
    auto* editor = view.findChild<QPlainTextEdit*>(QStringLiteral("importText"));
    if (!editor) {
        state.SkipWithError("the view did not load");
        return;
    }
    editor->setPlainText(
        pasteText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    QCoreApplication::processEvents();

    // One typed character at the end of the last amount, then its removal:
    // each is one change, parsed and shown in full.
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousCharacter);  // before the final line feed
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            cursor.deletePreviousChar();
        else
            cursor.insertText(QStringLiteral("7"));
        typed = !typed;
        QCoreApplication::processEvents();
    }
    state.SetLabel("per change");
}
BENCHMARK(BM_ImportViewChange)->Args({10, 5000})->Args({60, 5000})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return saldovyn::bench::runWidgetBenchmarks(argc, argv); }
