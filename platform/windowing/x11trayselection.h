// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

struct xcb_connection_t;

// Follows the owner of the XEmbed tray manager selection of the default screen
// (_NET_SYSTEM_TRAY_S<n>) on the application's X connection. The X server tells of every change
// of owner (XFixes selection events on a small window of our own), so nothing is polled. Only
// for the xcb platform, made after the application object.
class X11TraySelection final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Throws Exception where the X server has no XFixes extension.
    X11TraySelection();
    ~X11TraySelection() override;

    // Whether a tray manager owns the selection now.
    bool owned() const { return owner != 0; }

    // Takes the selection's events off the connection; every other event goes on to Qt.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The selection was taken by a tray manager (owned) or lost with its owner (not owned).
    // A manager that replaces another reports owned again.
    void ownerChanged(bool owned);

private:
    xcb_connection_t* connection = nullptr;
    std::uint32_t window = 0;
    std::uint32_t selection = 0;
    std::uint32_t owner = 0;
    std::uint8_t selectionNotify = 0; // the event's response type on this connection
};
