// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>

#include <stdexcept>

// Sends a method call and waits for its reply; an error reply becomes std::runtime_error with
// D-Bus's name and message.
inline QDBusMessage callDBus(const QDBusConnection& bus, const QDBusMessage& call) {
    QDBusMessage reply = bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error(
            (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString());
    return reply;
}
