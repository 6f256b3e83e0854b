// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

// Keeps one running program per user session. The first instance holds a lock file and listens
// on a local socket beside it; a later start finds the lock taken, asks the running instance
// over the socket to come forward, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live (the user's runtime folder).
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);

    // True when this is the only instance, which then listens for later starts. False when
    // another instance runs; it has then been asked to come forward.
    bool claim();

signals:
    // A later start asked this instance to come forward.
    void activationRequested();

private:
    void tellRunningInstance();
    void acceptConnection();

    QString socketPath;
    QLockFile lock;
    QLocalServer server;
};
