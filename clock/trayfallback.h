// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class NotificationArea;
class QWidget;
class TTrayIcon;

// Puts the clock window on screen while the notification area is missing, where the hidden
// clock could not be reached, and takes it back to the area when the area comes. The window
// waits for a short grace first: at start-up, as a panel often comes up a moment after the
// programs of a login; and when the area goes, as a panel that restarts is back within it.
// The tray icon follows the area at once.
class TrayFallback final : public QObject {
    Q_OBJECT
public:
    // How long the area may be missing before the window comes up: from the start, and from
    // the moment it went.
    static constexpr std::chrono::milliseconds startGrace{2000};
    static constexpr std::chrono::milliseconds returnGrace{3000};

    // bringUp shows the window at normal size and in front. All must outlive the fallback.
    TrayFallback(NotificationArea& area, TTrayIcon& icon, QWidget& window,
                 std::function<void()> bringUp);
    ~TrayFallback() override;

    // At the start, while the area is missing: the window comes up after the start grace
    // unless the area comes first.
    void awaitArea();

    // The user brought the window up: it stays when the area comes.
    void keepWindow() { shownForArea = false; }

private:
    void areaChanged(bool available);
    void areaStayedAway();

    NotificationArea& area;
    TTrayIcon& icon;
    QWidget& window;
    std::function<void()> bringUp;
    QTimer grace;
    bool shownForArea = false; // on screen only because the area was missing
};
