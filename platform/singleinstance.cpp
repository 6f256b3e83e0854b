// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include "platform/guardedhandler.h"
#include "platform/notice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int answerTimeoutMs = 3000;

QByteArray pathIn(const QString& folder, const char* name) {
    return folder.isEmpty() ? QByteArray()
                            : QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(name)));
}

// The socket's address; false, with errno set, when the path does not fit one.
bool addressOf(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

// A socket listening at path, in place of one an earlier run left; -1, with errno set, when
// there can be none.
int listeningSocket(const QByteArray& path) {
    sockaddr_un address;
    if (!addressOf(path, address))
        return -1;
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A long queue: starts wait in it while an alarm that sounds holds up the loop, and a full
    // one would let them run beside this instance.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// A connection to the socket at path, made within answerTimeoutMs; -1, with errno set, when
// none could be made.
int connectionTo(const QByteArray& path) {
    sockaddr_un address;
    if (!addressOf(path, address))
        return -1;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        errno = error;
        // The running instance may still be starting and not listen yet, or have a full queue.
        if (waited.elapsed() >= answerTimeoutMs)
            return -1;
        QThread::msleep(50);
    }
}

// The user of the process at the other end of a connected socket (for a listening socket, the
// one that listens); -1 when the system cannot tell.
uid_t peerUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return static_cast<uid_t>(-1);
    return peer.uid;
}

QString failure(const char* what, const QByteArray& path, int error) {
    return QStringLiteral("%1 %2: %3")
        .arg(QLatin1String(what), QFile::decodeName(path),
             QString::fromLocal8Bit(std::strerror(error)));
}

void startingAlone(const QString& why) {
    printNotice(why + QStringLiteral("; starting without looking for another instance"));
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), lockPath(pathIn(folder, "tolvane.lock")),
      socketPath(pathIn(folder, "tolvane.socket")) {}

SingleInstance::~SingleInstance() {
    if (listener >= 0) {
        notifier.reset();
        ::close(listener);
        ::unlink(socketPath.constData());
    }
    // Only now, with the socket gone: the next instance makes its own once it holds the lock.
    // The lock file stays: a start that had opened it before an unlink would lock a file no one
    // else finds, and run beside the next instance.
    if (lock >= 0)
        ::close(lock);
}

bool SingleInstance::claim() {
    if (lockPath.isEmpty())
        return true;
    lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        startingAlone(failure("cannot open", lockPath, errno));
        return true;
    }
    // The system frees the lock when its holder ends, however it ends: what an earlier run left
    // in the file, or an empty file, is never in the way.
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
        listen();
        return true;
    }
    const int error = errno;
    ::close(lock);
    lock = -1;
    if (error != EWOULDBLOCK) {
        startingAlone(failure("cannot lock", lockPath, error));
        return true;
    }
    // Held: no one but this user may enter the folder, so an instance of this user runs.
    return !askRunningInstance();
}

void SingleInstance::listen() {
    listener = listeningSocket(socketPath);
    if (listener < 0) {
        printNotice(failure("cannot listen on", socketPath, errno) +
                    QStringLiteral("; a later start will run beside this one"));
        return;
    }
    notifier = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
    connectGuarded(notifier.get(), &QSocketNotifier::activated, this,
                   &SingleInstance::acceptConnections);
}

// False, as stderr says, when the running instance cannot be asked: it does not answer in time,
// or its socket is served by another user, who must not be able to keep this one from starting.
bool SingleInstance::askRunningInstance() {
    const int connection = connectionTo(socketPath);
    if (connection < 0) {
        printNotice(failure("the running instance does not answer on", socketPath, errno) +
                    QStringLiteral("; starting anyway"));
        return false;
    }
    const uid_t server = peerUser(connection);
    ::close(connection);
    if (server == ::geteuid())
        return true;
    printNotice(QStringLiteral("%1 is served by user %2, not by this one; starting anyway")
                    .arg(QFile::decodeName(socketPath))
                    .arg(server));
    return false;
}

void SingleInstance::acceptConnections() {
    // A connection is the whole request: a later start wants this instance to come forward.
    bool asked = false;
    for (int connection; (connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        const uid_t client = peerUser(connection);
        ::close(connection);
        if (client == ::geteuid())
            asked = true;
        else
            printNotice(
                QStringLiteral("ignored a request to come forward from user %1").arg(client));
    }
    if (asked)
        emit activationRequested();
}
