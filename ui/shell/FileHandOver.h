#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QSocketNotifier;

namespace saldovyn {

// The local socket beside the instance lock in this computer's folder for the
// data directory, through which a second start hands itself over to the
// running window: that window comes to the front and opens the file the
// start was given, if any.
QString handOverSocketPath(const QString& folder);

// The file named on the command line (`saldovyn PATH`, or a file:// address
// from a file manager), as an absolute path; Qt has taken its own options
// out of `arguments` already.
std::optional<QString> fileArgument(const QStringList& arguments);

// Listens on the socket in the running instance and reports each start handed
// over. The socket file is the user's alone, and a connection from a process
// of another user is closed unheard.
class FileHandOverServer : public QObject {
    Q_OBJECT
public:
    explicit FileHandOverServer(QObject* parent = nullptr);
    ~FileHandOverServer() override;
    // Replaces a socket file left by an instance that ended without cleaning up.
    bool listen(const QString& socketPath);

signals:
    // Every start handed over: the window should come to the front.
    void startHandedOver();
    // After startHandedOver, when the start was given a file.
    void fileRequested(const QString& path);

private:
    void accept();

    int fd_ = -1;
    QByteArray path_;  // the socket file, removed again when the server goes
    QSocketNotifier* notifier_ = nullptr;
};

// Hands this start, with its file if it has one, to the instance listening on
// the socket and waits for its answer; false when none took it. Blocks for at
// most `timeoutMs` per step. The message is the path's bytes, or nothing,
// ended by a NUL byte (a file name may hold a line break, never a NUL).
bool handOverStart(const QString& socketPath, const std::optional<QString>& file,
                   int timeoutMs = 3000);

}  // namespace saldovyn
