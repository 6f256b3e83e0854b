// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/qtwindowsystem.h"

#include "platform/guardedhandler.h"
#include "platform/windowing/messagenumbers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

QtWindowSystem::QtWindowSystem()
    : applicationHandle(addWindow(Window{defaultProcedure(), nullptr, nullptr, nullptr})) {}

QtWindowSystem::~QtWindowSystem() {
    for (const auto& [form, handle] : formHandles)
        const_cast<QObject*>(form)->removeEventFilter(this);
}

WindowHandle QtWindowSystem::addWindow(Window window) {
    const WindowHandle handle = nextHandle++;
    windows.emplace(handle, std::move(window));
    return handle;
}

WindowProc QtWindowSystem::defaultProcedure() {
    return [this](WindowHandle window, unsigned msg, WParam wParam, LParam lParam) {
        return defWindowProc(window, msg, wParam, lParam);
    };
}

WindowHandle QtWindowSystem::formHandle(QWidget& form) {
    if (const auto known = formHandles.find(&form); known != formHandles.end())
        return known->second;
    const WindowHandle handle = addWindow(Window{defaultProcedure(), &form, nullptr, nullptr});
    formHandles.emplace(&form, handle);
    form.installEventFilter(this);
    connectGuarded(&form, &QObject::destroyed, this, [this, handle](QObject* gone) {
        formHandles.erase(gone);
        windows.erase(handle);
    });
    watchWindowState(handle);
    return handle;
}

void QtWindowSystem::watchWindowState(WindowHandle form) {
    // A minimise is heard of from the form's native window: Qt's own title bar (where the
    // compositor leaves the decorations to the program) minimises that window alone, and the
    // form never hears of it.
    Window& window = windows.at(form);
    QWindow* native = window.form->windowHandle();
    if (!native || native == window.native)
        return;
    window.native = native;
    connectGuarded(native, &QWindow::windowStateChanged, this,
                   [this, form](Qt::WindowState state) { windowStateChanged(form, state); });
}

void QtWindowSystem::windowStateChanged(WindowHandle form, Qt::WindowState state) {
    const auto found = windows.find(form);
    if (found == windows.end() || !found->second.form)
        return;
    Window& window = found->second;
    // Qt tells a state again each time the window system reports it, and a minimise the
    // program asks for is told once when asked and once when reported.
    if (state != Qt::WindowMinimized) {
        window.minimiseReported = false;
        return;
    }
    QWidget& widget = *window.form;
    if (window.minimiseReported || !widget.isVisible())
        return;
    // The program's own minimise has set the form's state already. Any other counts once the
    // window manager keeps it: while it maps a window, a window manager that writes
    // _NET_WM_STATE before WM_STATE (KWin, IceWM) makes Qt report a passing minimise, left over
    // from the window's earlier state, which the user never asked for.
    if (!widget.windowState().testFlag(Qt::WindowMinimized) && !windowState.isIconic(widget))
        return;
    window.minimiseReported = true;
    // next: the form's procedure, which the tray icon hooked (TTrayIcon::OwnerWndProc).
    sendMessage(form, WM_SHOWWINDOW, 0, SW_PARENTCLOSING);
}

bool QtWindowSystem::eventFilter(QObject* watched, QEvent* event) {
    const auto known = formHandles.find(watched);
    if (known == formHandles.end())
        return QObject::eventFilter(watched, event);
    // The tray icon's procedure runs inside the send: its error is shown, and Qt goes on.
    runGuarded([&] {
        auto* form = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WinIdChange) {
            watchWindowState(known->second);
        } else if (event->type() == QEvent::Hide) {
            // Clearing the minimised state of a hidden form makes Qt map it at once, with the
            // hints it was shown minimised with; it must come up normal then.
            windowState.mapNormal(*form);
            // A spontaneous hide is the window system unmapping the window, which comes with a
            // minimise that is reported from the native window's state (windowStateChanged).
            // next: the form's procedure, which the tray icon hooked (TTrayIcon::OwnerWndProc).
            if (!event->spontaneous())
                sendMessage(known->second, WM_SHOWWINDOW, 0, 0);
        } else if (event->type() == QEvent::Show && !event->spontaneous() &&
                   !form->windowState().testFlag(Qt::WindowMinimized)) {
            windowState.mapNormal(*form);
        }
    });
    return QObject::eventFilter(watched, event);
}

WindowProc QtWindowSystem::windowProc(WindowHandle window) {
    const auto found = windows.find(window);
    return found == windows.end() ? WindowProc() : found->second.procedure;
}

void QtWindowSystem::setWindowProc(WindowHandle window, WindowProc procedure) {
    if (const auto found = windows.find(window); found != windows.end())
        found->second.procedure = std::move(procedure);
}

LResult QtWindowSystem::defWindowProc(WindowHandle, unsigned, WParam, LParam) {
    // Qt does a form's own handling after the procedure has answered, and the other windows
    // have nothing to do for a message.
    return 0;
}

LResult QtWindowSystem::sendMessage(WindowHandle window, unsigned msg, WParam wParam,
                                    LParam lParam) {
    // A copy, since the procedure may replace itself or destroy its window while it runs.
    // next: the window's procedure; for the tray icon's windows, the object instance bound to
    // TTrayIcon::MessageWndProc or OwnerWndProc.
    const WindowProc procedure = windowProc(window);
    return procedure ? procedure(window, msg, wParam, lParam) : 0;
}

void QtWindowSystem::postMessage(WindowHandle window, unsigned msg, WParam wParam, LParam lParam) {
    queueGuarded(this,
                 [this, window, msg, wParam, lParam] { sendMessage(window, msg, wParam, lParam); });
}

void QtWindowSystem::processMessages() {
    QCoreApplication::processEvents();
}

WindowHandle QtWindowSystem::allocateHWnd(WindowMethod method) {
    auto instance = std::make_unique<ObjectInstance>(std::move(method));
    WindowProc procedure = instance->procedure();
    return addWindow(Window{std::move(procedure), nullptr, std::move(instance), nullptr});
}

void QtWindowSystem::deallocateHWnd(WindowHandle window) {
    const auto found = windows.find(window);
    if (found != windows.end() && found->second.method)
        windows.erase(found);
}

WindowHandle QtWindowSystem::applicationWindow() {
    return applicationHandle;
}

void QtWindowSystem::showWindowAsync(WindowHandle window, int command) {
    // next, from the event loop and behind what is queued already: showWindow.
    queueGuarded(this, [this, window, command] { showWindow(window, command); });
}

void QtWindowSystem::showWindow(WindowHandle window, int command) {
    if (window == applicationHandle) {
        // next: the program off the taskbar, or back on it and in front.
        if (command == SW_HIDE)
            application.hide();
        else if (command == SW_RESTORE)
            application.restore();
        return;
    }
    const auto found = windows.find(window);
    if (found == windows.end() || !found->second.form)
        return;
    QWidget& form = *found->second.form;
    if (command == SW_HIDE) {
        // A form made minimised but never shown gets no hide event to come up normal by. After
        // a hide the tray icon heard of, the form is hidden again, which changes nothing; a
        // minimised one leaves the screen.
        if (!form.isVisible())
            windowState.mapNormal(form);
        form.hide();
    } else if (command == SW_RESTORE)
        form.showNormal();
}

void QtWindowSystem::setForegroundWindow(WindowHandle window) {
    // The application window is never on screen, so making it the foreground window raises and
    // activates none of the program's windows. What it is for, a pop-up menu that closes on a
    // click elsewhere, a Qt pop-up does itself: it takes the pointer and the keyboard.
    const auto found = windows.find(window);
    if (found == windows.end() || !found->second.form)
        return;
    found->second.form->raise();
    found->second.form->activateWindow();
}

QPoint QtWindowSystem::cursorPos() {
    return QCursor::pos();
}
