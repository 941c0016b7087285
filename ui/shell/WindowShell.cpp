#include "shell/WindowShell.h"

#include <spdlog/spdlog.h>

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "client/BackendClient.h"
#include "client/Session.h"
#include "config/app_config.h"
#include "logging/logging.h"
#include "shell/AppWindow.h"
#include "shell/DesktopScheme.h"
#include "shell/FileHandOver.h"
#include "shell/FreedMemory.h"
#include "shell/InstanceLock.h"
#include "shell/ShownMarker.h"
#include "shell/StandardTextTranslator.h"
#include "shell/StartupProbe.h"
#include "storage/computer_folder.h"
#include "widgets/Appearance.h"
#include "widgets/Console.h"

namespace saldovyn {

namespace {

constexpr std::chrono::milliseconds kAskDesktopAfter{300};

// Qt's own diagnostics (and the views' "Failed to …" console lines) join the
// application log under the filter and format of every other record.
void routeQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LogLevel level = LogLevel::Debug;
    switch (type) {
        case QtDebugMsg:
            level = LogLevel::Debug;
            break;
        case QtInfoMsg:
            level = LogLevel::Info;
            break;
        case QtWarningMsg:
            level = LogLevel::Warn;
            break;
        case QtCriticalMsg:
        case QtFatalMsg:
            level = LogLevel::Error;
            break;
    }
    const char* category = context.category != nullptr ? context.category : "qt";
    const std::string target = std::string("saldovyn_ui::") + category;
    log_record(level, target, message.toStdString());
    if (type == QtFatalMsg) {
        // Qt would abort() right after this (a core dump for what is usually
        // just "no display"): say what failed and end with a plain error status.
        std::fprintf(stderr, "error while running Saldovyn application: %s\n",
                     message.toLocal8Bit().constData());
        std::fflush(stderr);
        spdlog::shutdown();
        std::_Exit(1);
    }
}

}  // namespace

QIcon applicationIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs)) {
        // Read as PNG and nothing else: a reader left to find the format asks
        // every image plugin first, and loads them (and libjpeg) to do so.
        QImageReader reader(sizes.filePath(size + QStringLiteral("/") +
                                           QString::fromLatin1(kDesktopFileName) +
                                           QStringLiteral(".png")),
                            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void installSwedishTranslations(QCoreApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    // Searched last: fills what Qt's catalogue leaves out.
    QCoreApplication::installTranslator(new StandardTextTranslator(&app));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_sv", "qt_sv"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), dir)) {
            QCoreApplication::installTranslator(translator);
            break;
        }
        delete translator;
    }
}

int runWindowShell(int argc, char** argv) {
    qInstallMessageHandler(routeQtMessage);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Saldovyn");
    QApplication::setApplicationVersion(SALDOVYN_VERSION);
    QApplication::setOrganizationName("kronvik");
    QApplication::setOrganizationDomain("kronvik.com");
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication::setWindowIcon(applicationIcon());
    installSwedishTranslations(app);

    // One window per data directory on this computer; a second start hands
    // itself (and its file) to the running window, which comes to the front,
    // and ends; only when that window cannot be reached does it show a notice.
    const std::optional<QString> file = fileArgument(QCoreApplication::arguments());
    const auto ownFolder = computer_folder(get_config(), true);
    const QString socketPath =
        ownFolder ? handOverSocketPath(QString::fromStdString(ownFolder->string())) : QString();
    auto instanceLock = InstanceLock::claim(
        get_config(), [&] { return !socketPath.isEmpty() && handOverStart(socketPath, file); });
    if (!instanceLock) return 0;

    QSettings settings;
    // The desktop's look as last heard, until the desktop has been asked again.
    theme::setDesktopScheme(theme::rememberedDesktopScheme(settings));
    Session session(settings);
    InProcessClient client(get_config());
    AppWindow window(client, session);
    FileHandOverServer handOver;
    if (*instanceLock && !socketPath.isEmpty() && !handOver.listen(socketPath)) {
        logFailure("Failed to listen for files from other starts:", socketPath.toStdString());
    }
    QObject::connect(&handOver, &FileHandOverServer::startHandedOver, &window, [&window] {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.raise();
        window.activateWindow();
    });
    QObject::connect(&handOver, &FileHandOverServer::fileRequested, &window,
                     [&window](const QString& path) { window.openStatementFile(path); });
    // Once the start page has painted, what the start freed on the way goes
    // back to the system.
    new FirstShown([&window, &settings] {
        startupProbeShown(window);
        releaseFreedMemorySoon();
        // The desktop is asked a moment after the first screen, so that the
        // bus is never in its way; until then the look it had last time shows.
        QTimer::singleShot(kAskDesktopAfter, &window, [&window, &settings] {
            watchDesktopScheme(&window, [&settings](std::optional<theme::Scheme> scheme) {
                theme::rememberDesktopScheme(settings, scheme);
                theme::setDesktopScheme(scheme);
            });
        });
    });
    window.show();
    if (file) window.openStatementFile(*file);
    const int status = QApplication::exec();
    if (status != 0) {
        std::fprintf(stderr,
                     "error while running Saldovyn application: event loop ended with status %d\n",
                     status);
    }
    return status;
}

}  // namespace saldovyn
