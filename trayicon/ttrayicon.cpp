// SPDX-License-Identifier: GPL-3.0-or-later
#include "trayicon/ttrayicon.h"

#include "platform/windowing/formwindow.h"
#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/notificationarea.h"
#include "platform/windowing/tpopupmenu.h"
#include "platform/windowing/windowdisplay.h"
#include "platform/windowing/windowmessages.h"

#include <algorithm>

TTrayIcon::TTrayIcon(FormWindow& owner, const TrayIconPlatform& platform)
    : platform(platform), FIcon(std::make_unique<TIcon>()), OwnerForm(owner) {
    MessageWindow =
        platform.messages.allocateHWnd([this](TMessage& message) { MessageWndProc(message); });
    // Lets whatever is queued (the owner's own start-up work) run before the owner is hooked.
    platform.messages.processMessages();
    HookOwner();
}

TTrayIcon::~TTrayIcon() {
    DeleteIcon();
    FIcon.reset();
    platform.messages.deallocateHWnd(MessageWindow);
    UnhookOwner();
    FHint.clear();
}

void TTrayIcon::Loaded() {
    if (OwnerForm.handle() != OwnerWindow) {
        UnhookOwner();
        HookOwner();
    }
    Active = FEnabled;
    if (IsActive()) {
        if (OwnerForm.isMinimized())
            HideApplication();
        if (!FIcon->empty())
            AddIcon();
    }
}

void TTrayIcon::SetEnabled(bool value) {
    if (value == FEnabled)
        return;
    FEnabled = value;
    if (IsActive())
        AddIcon();
    else
        DeleteIcon();
}

void TTrayIcon::SetHint(const QString& value) {
    if (value == FHint)
        return;
    FHint = value;
    UpdateIcon();
}

void TTrayIcon::SetIcon(const TIcon* value) {
    FIcon->assign(value);
    UpdateIcon();
}

bool TTrayIcon::IsActive() const {
    return Active && FEnabled && !FIcon->empty();
}

void TTrayIcon::FillNotifyData() {
    NotifyData.cbSize = NotifyIconDataV1Size;
    NotifyData.hWnd = MessageWindow;
    NotifyData.uID = 0;
    NotifyData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    NotifyData.uCallbackMessage = CallbackMessage;
    NotifyData.hIcon = FIcon->handle();

    // The tip keeps the hint's first 63 bytes, cut back to a whole character so that the area
    // never gets a broken UTF-8 sequence, and always ends with a zero.
    const QByteArray tip = FHint.toUtf8();
    std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(tip.size()), NotifyData.szTip.size() - 1);
    if (length < static_cast<std::size_t>(tip.size())) {
        while (length > 0 && (static_cast<unsigned char>(tip[length]) & 0xC0) == 0x80)
            --length;
    }
    NotifyData.szTip.fill('\0');
    std::copy_n(tip.constData(), length, NotifyData.szTip.begin());
}

void TTrayIcon::Notify(NotifyIconMessage message) {
    FillNotifyData();
    platform.notificationArea.notifyIcon(message, NotifyData);
}

void TTrayIcon::AddIcon() {
    Notify(NotifyIconMessage::NIM_ADD);
    IconShown = true;
}

void TTrayIcon::DeleteIcon() {
    Notify(NotifyIconMessage::NIM_DELETE);
    IconShown = false;
}

void TTrayIcon::UpdateIcon() {
    if (!IsActive())
        DeleteIcon();
    else if (IconShown)
        Notify(NotifyIconMessage::NIM_MODIFY);
    else
        AddIcon();
}

void TTrayIcon::HookOwner() {
    OwnerWindow = OwnerForm.handle();
    SavedOwnerProc = platform.messages.windowProc(OwnerWindow);
    OwnerHook =
        std::make_unique<ObjectInstance>([this](TMessage& message) { OwnerWndProc(message); });
    platform.messages.setWindowProc(OwnerWindow, OwnerHook->procedure());
}

void TTrayIcon::UnhookOwner() {
    platform.messages.setWindowProc(OwnerWindow, SavedOwnerProc);
    OwnerHook.reset();
}

void TTrayIcon::OwnerWndProc(TMessage& message) {
    // The reason for the hide is not looked at: a hide because the owner's own owner is being
    // minimised takes the application away as much as an explicit one.
    // next: HideApplication queues the hides, then the owner's procedure from before the hook
    // answers; the form's own hiding comes after that.
    if (IsActive() && message.msg == WM_SHOWWINDOW && message.wParam == 0)
        HideApplication();
    message.result = SavedOwnerProc
                         ? SavedOwnerProc(OwnerWindow, message.msg, message.wParam, message.lParam)
                         : 0;
}

void TTrayIcon::MessageWndProc(TMessage& message) {
    if (message.msg != CallbackMessage) {
        message.result = platform.messages.defWindowProc(MessageWindow, message.msg, message.wParam,
                                                         message.lParam);
        return;
    }
    switch (message.lParam) {
    case WM_LBUTTONUP:
        if (FOpenAppOn == TTrayIconOpenAppOn::ooClick)
            RestoreApplication();
        if (FOnClick)
            FOnClick(this);
        break;
    case WM_LBUTTONDBLCLK:
        // next: RestoreApplication queues the application window's restore; then the owner's
        // OnDblClick (the clock's TTolvane::TrayIcon1DblClick) shows its window.
        if (FOpenAppOn == TTrayIconOpenAppOn::ooDblClick)
            RestoreApplication();
        if (FOnDblClick)
            FOnDblClick(this);
        break;
    case WM_RBUTTONUP: {
        const QPoint cursor = platform.display.cursorPos();
        if (FPopupMenu) {
            platform.display.setForegroundWindow(platform.display.applicationWindow());
            platform.messages.processMessages();
            FPopupMenu->popup(cursor);
        } else if (FOnMouseUp) {
            FOnMouseUp(this, TMouseButton::mbRight, TShiftState{}, cursor.x(), cursor.y());
        }
        break;
    }
    default:
        break;
    }
    message.result = 0;
}

void TTrayIcon::HideApplication() {
    if (FDesigning)
        return;
    // next, from the event loop: QtWindowSystem::showWindow hides the owner and takes the
    // program off the taskbar (QtApplicationWindow::hide).
    platform.display.showWindowAsync(OwnerWindow, SW_HIDE);
    platform.display.showWindowAsync(platform.display.applicationWindow(), SW_HIDE);
}

void TTrayIcon::RestoreApplication() {
    if (FDesigning)
        return;
    const WindowHandle application = platform.display.applicationWindow();
    // next, from the event loop: QtWindowSystem::showWindow puts the program back on the
    // taskbar and in front (QtApplicationWindow::restore).
    platform.display.showWindowAsync(application, SW_RESTORE);
    platform.display.setForegroundWindow(application);
}
