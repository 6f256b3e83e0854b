// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

// Standard input read line by line in the event loop, for the test programs' command
// interfaces.
class StdinLines : public QObject {
    Q_OBJECT

public:
    StdinLines();

signals:
    /// One line, without its newline.
    void line(const QString& text);
    /// Standard input has ended or failed.
    void finished();

private:
    void readAvailable();

    QSocketNotifier notifier;
    QByteArray pending;
};
