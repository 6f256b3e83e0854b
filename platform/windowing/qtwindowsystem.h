// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/objectinstance.h"
#include "platform/windowing/qtapplicationwindow.h"
#include "platform/windowing/windowdisplay.h"
#include "platform/windowing/windowmessages.h"
#include "platform/windowing/x11windowstate.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>
#include <unordered_map>

class QWidget;

// The message model on Qt. Windows are the application window, hidden message windows and the
// program's forms, each with a handle and a replaceable procedure. A form's hide by any means
// (hide, close, or minimising it: from the window manager's frame, from Qt's own title bar, or
// by the program) reaches the form window's procedure as WM_SHOWWINDOW with wParam 0 before the
// form's own handling, which is Qt's and runs after the procedure has answered. Queued
// operations run from the Qt event loop.
class QtWindowSystem final : public QObject, public WindowMessages, public WindowDisplay {
    Q_OBJECT
public:
    QtWindowSystem();
    ~QtWindowSystem() override;

    // The handle of a top-level form, given out on the first call; it lasts as long as the
    // form. A minimise comes with lParam SW_PARENTCLOSING, other hides with 0.
    WindowHandle formHandle(QWidget& form);

    WindowProc windowProc(WindowHandle window) override;
    void setWindowProc(WindowHandle window, WindowProc procedure) override;
    LResult defWindowProc(WindowHandle window, unsigned msg, WParam wParam, LParam lParam) override;
    LResult sendMessage(WindowHandle window, unsigned msg, WParam wParam, LParam lParam) override;
    void postMessage(WindowHandle window, unsigned msg, WParam wParam, LParam lParam) override;
    void processMessages() override;
    WindowHandle allocateHWnd(WindowMethod method) override;
    void deallocateHWnd(WindowHandle window) override;

    WindowHandle applicationWindow() override;
    void showWindowAsync(WindowHandle window, int command) override;
    void setForegroundWindow(WindowHandle window) override;
    QPoint cursorPos() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Window {
        WindowProc procedure;
        QPointer<QWidget> form;
        std::unique_ptr<ObjectInstance> method; // of a message window
        QPointer<QWindow> native;               // of a form, once watched
        bool minimiseReported = false;          // until the form's window is no more minimised
    };

    WindowHandle addWindow(Window window);
    WindowProc defaultProcedure();
    void showWindow(WindowHandle window, int command);
    void watchWindowState(WindowHandle form);
    void windowStateChanged(WindowHandle form, Qt::WindowState state);

    std::unordered_map<WindowHandle, Window> windows;
    std::unordered_map<const QObject*, WindowHandle> formHandles;
    WindowHandle nextHandle = 1;
    X11WindowState windowState;
    QtApplicationWindow application{windowState};
    WindowHandle applicationHandle = 0;
};
