#include "shell/FileHandOver.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

namespace saldovyn {

namespace {

// A path is one line; anything longer than this is not a path.
constexpr qsizetype kMaxMessage = 64 * 1024;
const QByteArray kTaken = QByteArrayLiteral("ok\n");

}  // namespace

QString handOverSocketPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("saldovyn.socket"));
}

std::optional<QString> fileArgument(const QStringList& arguments) {
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!optionsEnded && arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg.startsWith(u'-')) continue;
        const QUrl url(arg);
        const QString path = url.isLocalFile() ? url.toLocalFile() : arg;
        if (path.isEmpty()) continue;
        return QFileInfo(path).absoluteFilePath();
    }
    return std::nullopt;
}

FileHandOverServer::FileHandOverServer(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &FileHandOverServer::accept);
}

bool FileHandOverServer::listen(const QString& socketPath) {
    // Only the lock holder listens, so a socket file found here is stale.
    QLocalServer::removeServer(socketPath);
    return server_->listen(socketPath);
}

void FileHandOverServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessage) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxMessage).trimmed();
            socket->write(kTaken);
            socket->disconnectFromServer();
            emit startHandedOver();
            if (!line.isEmpty()) emit fileRequested(QString::fromUtf8(line));
        });
    }
}

bool handOverStart(const QString& socketPath, const std::optional<QString>& file, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(file.value_or(QString()).toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    }
    return socket.readLine() == kTaken;
}

}  // namespace saldovyn
