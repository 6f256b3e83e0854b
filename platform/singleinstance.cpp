// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int answerTimeoutMs = 3000;

// The socket's address, or false when the path does not fit one.
bool addressOf(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      socketPath(QFile::encodeName(QDir(folder).filePath(QStringLiteral("tolvane.socket")))),
      lock(QDir(folder).filePath(QStringLiteral("tolvane.lock"))) {}

SingleInstance::~SingleInstance() {
    if (listener < 0)
        return;
    notifier.reset();
    ::close(listener);
    ::unlink(socketPath.constData());
}

bool SingleInstance::claim() {
    QDir().mkpath(QFileInfo(QFile::decodeName(socketPath)).absolutePath());
    // A lock left by a program that died is recognised by its process id and taken over.
    if (!lock.tryLock(0)) {
        tellRunningInstance();
        return false;
    }
    listen();
    return true;
}

void SingleInstance::listen() {
    sockaddr_un address;
    if (!addressOf(socketPath, address))
        return;
    ::unlink(socketPath.constData());
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0) {
        ::close(listener);
        listener = -1;
        return;
    }
    notifier = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
}

void SingleInstance::tellRunningInstance() {
    sockaddr_un address;
    if (!addressOf(socketPath, address))
        return;
    // The running instance may still be starting and not listen yet.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < answerTimeoutMs) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (connected)
            return;
        QThread::msleep(50);
    }
}

void SingleInstance::acceptConnections() {
    // A connection is the whole request: a later start wants this instance to come forward.
    bool asked = false;
    for (int connection; (connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(connection);
        asked = true;
    }
    if (asked)
        emit activationRequested();
}
