// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// Keeps one running program per user. The first instance holds a lock on a file in a private
// folder and listens on a Unix socket beside it; a later start finds the lock held, connects to
// the socket to ask the running instance to come forward, and ends. Only a live instance of
// this user can hold the lock, and only this user's requests and answers count. Where the lock
// or the socket cannot be set up, the program runs anyway: the alarm matters more than being the
// only one. A plain socket keeps Qt's network module, and what it loads, out of a program that
// idles all day.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: a private folder for the lock and the socket (privateRuntimeFolder()); empty when
    // there is none, and then nothing is looked for.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when another instance of this user runs and has been asked to come forward: this
    // start should end. True otherwise: this is the only instance, which then listens for later
    // starts, or that could not be told, as stderr then says, and the program runs anyway.
    bool claim();

signals:
    // A later start of this user asked this instance to come forward.
    void activationRequested();

private:
    void listen();
    bool askRunningInstance();
    void acceptConnections();

    QByteArray lockPath;
    QByteArray socketPath;
    int lock = -1;
    int listener = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};
