// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/notifyicondata.h"
#include "platform/windowing/objectinstance.h"
#include "platform/windowing/ticon.h"
#include "trayicon/ttrayiconevents.h"
#include "trayicon/ttrayiconopenappon.h"

#include <QString>

#include <memory>

class NotificationArea;
class FormWindow;
class TPopupMenu;
class WindowDisplay;
class WindowMessages;

// The platform services a tray icon works through.
struct TrayIconPlatform {
    WindowMessages& messages;
    WindowDisplay& display;
    NotificationArea& notificationArea;
};

// Keeps one icon with a tip in the notification area for the form that owns it, turns clicks
// on the icon into events and a pop-up menu, hides the whole application whenever the owner's
// window is hidden, and brings it back on the chosen click.
//
// The owner destroys the component before its own window goes. A form that stores the
// properties sets them, loads the image into Icon() in place, and then calls Loaded() once;
// a component made at run time skips Loaded() and shows its icon as soon as it has one.
class TTrayIcon {
public:
    // The owner and the platform must outlive the component.
    TTrayIcon(FormWindow& owner, const TrayIconPlatform& platform);
    ~TTrayIcon();
    TTrayIcon(const TTrayIcon&) = delete;
    TTrayIcon& operator=(const TTrayIcon&) = delete;

    // Called once the owner and its components have their stored properties: hooks the
    // owner's window again if it changed, hides the application when the owner is minimised,
    // and adds the icon.
    void Loaded();

    // Set while a form designer edits the owner: the icon still follows the properties, but
    // nothing is hidden or restored. False at run time.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool designing) { FDesigning = designing; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    const QString& Hint() const { return FHint; }
    void SetHint(const QString& value);

    // The component's own icon; loading an image into it in place sends nothing.
    TIcon& Icon() { return *FIcon; }
    // Takes the image of value (null empties the icon) and brings the notification area up to
    // date, even when the image is the same.
    void SetIcon(const TIcon* value);

    TTrayIconOpenAppOn OpenAppOn() const { return FOpenAppOn; }
    void SetOpenAppOn(TTrayIconOpenAppOn value) { FOpenAppOn = value; }

    // Shown on a right click; not owned, and the owner must clear it before the menu goes.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* value) { FPopupMenu = value; }

    // A left-button release over the icon.
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    // A left double-click over the icon.
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent value) { FOnDblClick = std::move(value); }
    // Kept for forms that set them; the icon never raises them.
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    const TMouseEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseEvent value) { FOnMouseMove = std::move(value); }
    // A right-button release over the icon while no PopupMenu is set.
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }

    // The message the notification area reports mouse activity with.
    static constexpr unsigned CallbackMessage = 1025;

private:
    bool IsActive() const;
    void FillNotifyData();
    void AddIcon();
    void DeleteIcon();
    void UpdateIcon();
    void HookOwner();
    void UnhookOwner();
    void OwnerWndProc(TMessage& message);
    void MessageWndProc(TMessage& message);
    void HideApplication();
    void RestoreApplication();
    void Notify(NotifyIconMessage message);

    TrayIconPlatform platform;
    bool FDesigning = false;

    bool FEnabled = true;
    QString FHint;
    std::unique_ptr<TIcon> FIcon;
    TTrayIconOpenAppOn FOpenAppOn = TTrayIconOpenAppOn::ooDblClick;
    TPopupMenu* FPopupMenu = nullptr;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseMove;
    TMouseEvent FOnMouseUp;
    WindowHandle MessageWindow = 0;
    NotifyIconData NotifyData;
    FormWindow& OwnerForm;
    WindowHandle OwnerWindow = 0;
    WindowProc SavedOwnerProc;
    std::unique_ptr<ObjectInstance> OwnerHook;
    bool Active = true;
    bool IconShown = false;
};
