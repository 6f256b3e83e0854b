// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock/clockface.h"
#include "clock/clocktick.h"
#include "clock/fontchoice.h"
#include "platform/secondtimer.h"
#include "platform/windowing/qtformwindow.h"
#include "platform/windowing/qtpopupmenu.h"
#include "trayicon/ttrayicon.h"

#include <QMainWindow>
#include <QPixmap>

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
//
// The object and its components (the timer, the tray icon and its menu) are made at start-up;
// its widgets, menu bar and fonts when it is first shown or polished, as a hidden clock needs
// none of them. What reaches it before then (the tick's texts, a picture chosen from the icon's
// menu) is kept and shown by the widgets once they are built.
class TTolvane : public QMainWindow, private ClockFace {
    Q_OBJECT
public:
    explicit TTolvane(const ClockWindowServices& services, QWidget* parent = nullptr);
    ~TTolvane() override;

    // The window's part of start-up, which FormSet::create runs in this order and says why.
    void storeWindowState();
    void makeComponents();
    void loadTrayIcon();
    void giveWindowIcon();
    void makeTrayFallback();
    // Last, just before the event loop: with the icon in the notification area the window stays
    // hidden; without one the window comes up at normal size unless the area comes within a
    // short grace (TrayFallback).
    void showAtStart();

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

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setTimeText(std::string_view text) override;
    void setDateText(std::string_view text) override;
    void buildWidgets();
    void showTexts();
    void showTimeFont();
    void showPicture();
    void bringUp();
    void showModal(QDialog& form);

    std::unique_ptr<Ui::TTolvane> ui; // null until the window is first shown or polished
    ClockTick tick;
    // What the widgets show, kept while they are not built or the window is hidden.
    QString timeText;
    QString dateText;
    FontChoice timeFont;
    QPixmap picture;
    bool labelsTransparent = false;

    SecondTimer* Timer1;
    std::unique_ptr<QMenu> PopupMenu1;
    std::unique_ptr<FontDialog> FontDialog1;
    std::unique_ptr<FileOpenDialog> OpenDialog1;
    QtWindowSystem& windows;
    NotificationArea& notificationArea;
    const QIcon& icon;
    QtFormWindow owner;
    std::unique_ptr<QtPopupMenu> popup;
    std::unique_ptr<TTrayIcon> TrayIcon1;
    std::unique_ptr<TrayFallback> fallback;
};
