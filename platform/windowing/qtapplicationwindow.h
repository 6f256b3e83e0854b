// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;
class X11WindowState;

// The application window: the program's presence on the taskbar, which its top-level windows
// share. While it is hidden, every top-level window of the program skips the taskbar, also one
// shown later (from its first expose, when the window manager has taken it on).
class QtApplicationWindow final : public QObject {
    Q_OBJECT
public:
    explicit QtApplicationWindow(X11WindowState& windowState);

    // Takes the program off the taskbar.
    void hide();

    // Puts the program back on the taskbar and brings it to the front.
    void restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Raises and activates the program's visible window, the active one first.
    void bringToFront();
    static bool carriesTaskbarEntry(const QWidget& widget);
    void applyToAll();

    bool hidden = false;
    X11WindowState& windowState;
};
