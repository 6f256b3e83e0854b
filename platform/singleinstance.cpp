// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include <QDir>
#include <QLocalSocket>

namespace {
constexpr int answerTimeoutMs = 3000;
const QByteArray showRequest = QByteArrayLiteral("show\n");
} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), socketPath(QDir(folder).filePath(QStringLiteral("tolvane.socket"))),
      lock(QDir(folder).filePath(QStringLiteral("tolvane.lock"))) {
    connect(&server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

bool SingleInstance::claim() {
    QDir().mkpath(QFileInfo(socketPath).absolutePath());
    // A lock left by a program that died is recognised by its process id and taken over.
    if (!lock.tryLock(0)) {
        tellRunningInstance();
        return false;
    }
    QLocalServer::removeServer(socketPath);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(socketPath);
    return true;
}

void SingleInstance::tellRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(answerTimeoutMs))
        return;
    socket.write(showRequest);
    socket.waitForBytesWritten(answerTimeoutMs);
    socket.disconnectFromServer();
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(showRequest))
                emit activationRequested();
        });
    }
}
