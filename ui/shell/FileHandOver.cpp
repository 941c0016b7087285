#include "shell/FileHandOver.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <functional>

// A Unix socket on the system calls and QSocketNotifier rather than Qt
// Network's QLocalServer: the hand-over is a few bytes once per second start,
// and Qt Network (with the Kerberos and proxy libraries it links) would be
// loaded by every start only to listen for it.

namespace saldovyn {

namespace {

// A path is far shorter than this; anything longer is not a path.
constexpr qsizetype kMaxMessage = 64 * 1024;
constexpr char kTaken[] = "ok\n";
// A start that connects and then says nothing is dropped after this.
constexpr int kSilentPeerMs = 10000;

bool socketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    if (bytes.isEmpty() || bytes.size() >= qsizetype(sizeof address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

// Whether the process at the other end runs as this user.
bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { ::close(fd_); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd_;
};

// One accepted start: reads its message up to the NUL, answers, and goes.
class HandOverPeer : public QObject {
public:
    using Received = std::function<void(const QByteArray& path)>;

    HandOverPeer(int fd, Received received, QObject* parent)
        : QObject(parent),
          fd_(fd),
          notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
          received_(std::move(received)) {
        connect(notifier_, &QSocketNotifier::activated, this, &HandOverPeer::read);
        QTimer::singleShot(kSilentPeerMs, this, &HandOverPeer::finish);
    }

    ~HandOverPeer() override {
        delete notifier_;
        ::close(fd_);
    }

private:
    void read() {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) return finish();  // gone before its message ended
            message_.append(chunk, n);
            if (const qsizetype end = message_.indexOf('\0'); end >= 0) {
                sendAll(fd_, QByteArray(kTaken));
                const QByteArray path = message_.left(end);
                finish();
                return received_(path);
            }
            if (message_.size() > kMaxMessage) return finish();
        }
    }

    void finish() {
        notifier_->setEnabled(false);
        deleteLater();
    }

    int fd_;
    QSocketNotifier* notifier_;
    Received received_;
    QByteArray message_;
};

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

FileHandOverServer::FileHandOverServer(QObject* parent) : QObject(parent) {}

FileHandOverServer::~FileHandOverServer() {
    if (fd_ < 0) return;
    delete notifier_;
    ::close(fd_);
    ::unlink(path_.constData());
}

bool FileHandOverServer::listen(const QString& socketPath) {
    sockaddr_un address{};
    if (fd_ >= 0 || !socketAddress(socketPath, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Only the lock holder listens, so a socket file found here is stale.
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = address.sun_path;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FileHandOverServer::accept);
    return true;
}

void FileHandOverServer::accept() {
    for (;;) {
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) {
            if (errno == EINTR) continue;
            return;  // none left (EAGAIN), or one that went before it was taken
        }
        if (!peerIsThisUser(peer)) {
            ::close(peer);
            continue;
        }
        new HandOverPeer(
            peer,
            [this](const QByteArray& path) {
                emit startHandedOver();
                if (!path.isEmpty()) emit fileRequested(QFile::decodeName(path));
            },
            this);
    }
}

bool handOverStart(const QString& socketPath, const std::optional<QString>& file, int timeoutMs) {
    sockaddr_un address{};
    if (!socketAddress(socketPath, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const FdCloser closer(fd);
    // Each step below waits for at most the timeout: connecting (a full
    // backlog), sending and every read of the answer.
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    if (!peerIsThisUser(fd)) return false;
    QByteArray message = file ? QFile::encodeName(*file) : QByteArray();
    message.append('\0');
    if (!sendAll(fd, message)) return false;
    QByteArray answer;
    char chunk[16];
    while (!answer.contains('\n') && answer.size() < qsizetype(sizeof kTaken)) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        answer.append(chunk, n);
    }
    return answer == kTaken;
}

}  // namespace saldovyn
