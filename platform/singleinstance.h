// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QSocketNotifier;

// Keeps one running program per user session. The first instance holds a lock file and listens
// on a Unix socket beside it; a later start finds the lock taken, connects to the socket to ask
// the running instance to come forward, and ends. A plain socket keeps Qt's network module, and
// what it loads, out of a program that idles all day.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live (the user's runtime folder).
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only instance, which then listens for later starts. False when
    // another instance runs; it has then been asked to come forward.
    bool claim();

signals:
    // A later start asked this instance to come forward.
    void activationRequested();

private:
    void listen();
    void tellRunningInstance();
    void acceptConnections();

    QByteArray socketPath;
    QLockFile lock;
    int listener = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};
