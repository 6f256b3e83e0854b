// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class NotificationArea;
class QWidget;
class TTrayIcon;
class WindowDisplay;

// How long the area may be missing before the window comes up: from the start, and from the
// moment it went.
struct TrayGraces {
    std::chrono::milliseconds atStart{2000};
    std::chrono::milliseconds afterTheAreaWent{3000};
};

// Where the clock is, decided here and nowhere else: with the notification area there, only the
// tray icon; while it is missing, the clock window at normal size, as the hidden clock could not
// be reached. The window waits for a short grace first: at start-up, as a panel often comes up a
// moment after the programs of a login; and when the area goes, as a panel that restarts is back
// within it. A window that came up only for the missing area goes back into it when the area
// comes. The tray icon follows the area at once.
//
// Start-up takes the decision once, in three of its steps (FormSet::create keeps their order):
// storedWindowState() before the tray icon's Loaded(), the fallback made right after it, and
// start() last, just before the event loop starts. With the area there, the stored state is
// minimised, so the icon's Loaded() hides the window and the application window, and the window is
// never shown; without one it is stored normal, as minimised it would be hidden where nobody can
// reach it.
//
// The ordering rule: the tray icon hides the window and the application window through the event
// queue (in its Loaded(), and again after every hide of the window), and a queued hide cannot
// be called back. So nothing here shows or hides the window at once: a show goes through the
// queue behind every hide queued before it (the area can go while the start-up hides still wait),
// and the hide of a window that stood in for the area goes through it behind a show queued just
// before.
class TrayFallback final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds startGrace = TrayGraces{}.atStart;
    static constexpr std::chrono::milliseconds returnGrace = TrayGraces{}.afterTheAreaWent;

    // The window's state as its layout stores it, set once before the tray icon's Loaded():
    // a later change from minimised to normal would make Qt map the hidden window, unpainted.
    static Qt::WindowState storedWindowState(NotificationArea& area);

    // Made right after the tray icon's Loaded(); follows the area from then on, starting with
    // the way it is now: the area can have gone or come while the window's components were made.
    // bringUp shows the window at normal size and in front. All must outlive the fallback.
    TrayFallback(NotificationArea& area, TTrayIcon& icon, WindowDisplay& display, QWidget& window,
                 std::function<void()> bringUp, TrayGraces graces = {});
    ~TrayFallback() override;

    // Once the forms are made, just before the event loop: with the icon in the area nothing more
    // (the window stays hidden, as the icon's Loaded() asked); without it the start grace begins.
    void start();

    // The user brought the window up: it stays when the area comes.
    void keepWindow() { shownForArea = false; }

private:
    void areaChanged(bool available);
    void areaStayedAway();
    void showThroughQueue();
    void hideThroughQueue();

    NotificationArea& area;
    TTrayIcon& icon;
    WindowDisplay& display;
    QWidget& window;
    std::function<void()> bringUp;
    TrayGraces graces;
    QTimer grace;
    bool shownForArea = false; // on screen only because the area was missing
};
