/*
 * Finds and loads the chart plugin and keeps the outcome. chartPlugin() searches on its first call
 * and stores the result, a failure included, so later calls neither search nor log again until
 * setChartPluginFolders() drops it. The search itself, loadChartPlugin(), uses none of that state.
 */
#include "widgets/ChartPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <optional>

#include "widgets/Console.h"

namespace saldovyn {

namespace {

struct PluginState {
    std::optional<QStringList> folders;  // the installed folders unless set
    std::optional<LoadedChartPlugin> loaded;
};

PluginState& pluginState() {
    static PluginState state;
    return state;
}

}  // namespace

LoadedChartPlugin loadChartPlugin(const QStringList& folders) {
    QStringList looked;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(kChartPluginFile));
        if (!QFileInfo(path).isFile()) {
            // Only a missing file lets the search go on to the next folder. A file that is there
            // but unusable ends it, so that the error names that file.
            looked << path;
            continue;
        }
        // Destroying a QPluginLoader does not unload its library, so the returned pointer outlives
        // this local.
        QPluginLoader loader(path);
        // Every symbol now: one that the executable lacks fails the load here
        // instead of ending the process at the first call that needs it.
        loader.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        QObject* root = loader.instance();
        if (auto* plugin = qobject_cast<ChartPlugin*>(root)) return {plugin, {}};
        // A root object means that the library did load but lacks the interface ID, a case for
        // which the loader has no error text.
        const QString reason = root ? QStringLiteral("it is not a chart plugin of this version")
                                    : loader.errorString();
        return {nullptr, QStringLiteral("cannot load %1: %2").arg(path, reason)};
    }
    return {nullptr, QStringLiteral("not found: %1").arg(looked.join(QStringLiteral(", ")))};
}

QStringList installedChartPluginFolders() {
    const QDir executable(QCoreApplication::applicationDirPath());
    return {
        executable.path(),
        QDir::cleanPath(executable.filePath(QStringLiteral(SALDOVYN_CHART_PLUGIN_RELATIVE_DIR)))};
}

ChartPlugin* chartPlugin() {
    PluginState& state = pluginState();
    if (!state.loaded) {
        state.loaded = loadChartPlugin(state.folders.value_or(installedChartPluginFolders()));
        if (!state.loaded->plugin) {
            logFailure("Failed to load the chart plugin:", state.loaded->error.toStdString());
        }
    }
    return state.loaded->plugin;
}

void setChartPluginFolders(QStringList folders) {
    PluginState& state = pluginState();
    state.folders = std::move(folders);
    state.loaded.reset();
}

}  // namespace saldovyn
