// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock/clockface.h"
#include "clock/clocktick.h"
#include "platform/secondtimer.h"
#include "platform/windowing/qtformwindow.h"
#include "platform/windowing/qtpopupmenu.h"
#include "trayicon/ttrayicon.h"

#include <QMainWindow>

#include <memory>

class QDialog;
class QIcon;
class QMenu;
class FileOpenDialog;
class FontDialog;
class NotificationArea;
class QtWindowSystem;
class TrayFallback;
namespace Ui {
class TTolvane;
}

// What the clock window needs from the rest of the program.
struct ClockWindowServices {
    AlarmState& state;
    ProfileStore& store;
    LocalClock& clock;
    SoundOutput& sound;
    QtWindowSystem& windows;
    NotificationArea& notificationArea;
    // The program's icon: the window's and the notification area's.
    const QIcon& icon;
};

// The clock window: the time in large type with the date below it, optionally over a picture,
// driven by a one-second timer; its menus set the alarm, the font and the picture.
class TTolvane : public QMainWindow, private ClockFace {
    Q_OBJECT
public:
    explicit TTolvane(const ClockWindowServices& services, QWidget* parent = nullptr);
    ~TTolvane() override;

    // Event handlers, bound to the window's events and to the menu items.
    void FormCreate1() { tick.FormCreate1(); }
    void FormActivate() { tick.FormActivate(); }
    void FormPaint() { tick.FormPaint(); }
    void FormDeactivate() { tick.FormDeactivate(); }
    void Timer1Timer() { tick.Timer1Timer(); }
    void TrayIcon1DblClick();
    void Exit1Click();
    void SetAlarm1Click();
    void ChangeFont1Click();
    void ChangeBackgroundPicture1Click();
    void Minimize1Click();
    void About1Click();

    // A later start of the program asks for the program itself: the window comes up as a
    // double-click on the icon brings it, taskbar button included.
    void comeForward();

    // Called once the forms are made, just before the event loop: with the icon in the
    // notification area the window stays hidden; without an area there is no other way to reach
    // the clock, so the window comes up at normal size unless the area comes within a short grace.
    // The last step of the start-up decision, which TrayFallback keeps in one place.
    void showAtStart();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setTimeText(std::string_view text) override;
    void setDateText(std::string_view text) override;
    void buildComponents(const QIcon& icon);
    void bringUp();
    void showModal(QDialog& form);

    std::unique_ptr<Ui::TTolvane> ui;
    ClockTick tick;
    SecondTimer* Timer1;
    std::unique_ptr<QMenu> PopupMenu1;
    std::unique_ptr<FontDialog> FontDialog1;
    std::unique_ptr<FileOpenDialog> OpenDialog1;
    QtWindowSystem& windows;
    NotificationArea& notificationArea;
    QtFormWindow owner;
    std::unique_ptr<QtPopupMenu> popup;
    std::unique_ptr<TTrayIcon> TrayIcon1;
    std::unique_ptr<TrayFallback> fallback;
};
