#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QLocalServer;

namespace saldovyn {

// The local socket beside the instance lock in the data directory, through
// which a second start hands the file it was given to the running window.
QString handOverSocketPath(const QString& dataDirectory);

// The file named on the command line (`saldovyn PATH`, or a file:// address
// from a file manager), as an absolute path; Qt has taken its own options
// out of `arguments` already.
std::optional<QString> fileArgument(const QStringList& arguments);

// Listens on the socket in the running instance and reports each path handed
// over. Only the user's own processes can connect.
class FileHandOverServer : public QObject {
    Q_OBJECT
public:
    explicit FileHandOverServer(QObject* parent = nullptr);
    // Replaces a socket file left by an instance that ended without cleaning up.
    bool listen(const QString& socketPath);

signals:
    void fileRequested(const QString& path);

private:
    void accept();
    QLocalServer* server_;
};

// Hands the path to the instance listening on the socket and waits for its
// answer; false when none took it. Blocks for at most `timeoutMs` per step.
bool handOverFile(const QString& socketPath, const QString& path, int timeoutMs = 3000);

}  // namespace saldovyn
