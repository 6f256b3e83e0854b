// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/ttolvane.h"

#include "clock/fontdialog.h"
#include "clock/forms.h"
#include "clock/pictureloader.h"
#include "clock/trayfallback.h"
#include "platform/application.h"
#include "platform/builtwhenshown.h"
#include "platform/exception.h"
#include "platform/fileopendialog.h"
#include "platform/fonts.h"
#include "platform/guardedhandler.h"
#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/notificationarea.h"
#include "platform/windowing/qtwindowsystem.h"
#include "ui_ttolvane.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QScreen>

namespace {
// The client area below the menu bar, laid out for 96 dpi.
constexpr QSize clientSize{255, 131};
constexpr QPoint position{285, 121};
} // namespace

TTolvane::TTolvane(const ClockWindowServices& services, QWidget* parent)
    : QMainWindow(parent),
      tick(services.state, services.store, services.clock, services.sound, *this),
      timeFont{Fonts::msSansSerif(43, QFont::Bold), Qt::black}, windows(services.windows),
      notificationArea(services.notificationArea), icon(services.icon),
      owner(*this, services.windows) {
    setObjectName(QStringLiteral("TTolvane"));
    setWindowTitle(tr("Tolvane"));
    move(position);
    // Sized for now without its menu bar, whose height only the fonts can tell: a window never
    // sized would measure itself as soon as its state is set.
    resize(clientSize);
}

TTolvane::~TTolvane() {
    fallback.reset();
    // The icon leaves the notification area before the menu and the window it refers to go.
    TrayIcon1.reset();
    notificationArea.setHostMenu(nullptr);
}

void TTolvane::storeWindowState() {
    setWindowState(TrayFallback::storedWindowState(notificationArea));
}

void TTolvane::makeComponents() {
    Timer1 = new SecondTimer(this);
    // next, once a second: Timer1Timer, which is the tick's (ClockTick::Timer1Timer).
    connectGuarded(Timer1, &SecondTimer::timeout, this, &TTolvane::Timer1Timer);
    Timer1->start();

    // Without a parent: a dialog modal to this window must not block the icon's menu.
    PopupMenu1 = std::make_unique<QMenu>();
    const struct {
        const char* objectName;
        QString caption;
        void (TTolvane::*handler)();
    } popupItems[] = {
        {"Show1", tr("S&how"), &TTolvane::TrayIcon1DblClick},
        {"SetAlarm2", tr("&Set Alarm"), &TTolvane::SetAlarm1Click},
        {"Change1", tr("&Change Background Picture"), &TTolvane::ChangeBackgroundPicture1Click},
        {"Exit2", tr("E&xit"), &TTolvane::Exit1Click},
    };
    for (const auto& item : popupItems) {
        QAction* action = PopupMenu1->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.objectName));
        connectGuarded(action, &QAction::triggered, this, item.handler);
    }
    popup = std::make_unique<QtPopupMenu>(*PopupMenu1);
    // Desktops that show the icon's menu themselves show this one.
    notificationArea.setHostMenu(PopupMenu1.get());

    FontDialog1 = std::make_unique<FontDialog>(this);
    OpenDialog1 = std::make_unique<FileOpenDialog>(
        this, FileOpenDialog::Settings{tr("Open Picture"), tr("Bitmap Pictures (*.bmp)"),
                                       QStringLiteral("bmp"), QFileDialog::AnyFile});

    // The window system serves as both the icon's messages and its display: the window whose
    // hide the icon hears of and the window it then hides must be the same one, known by one
    // handle, and hides and shows go through one queue, in the order they were asked for.
    TrayIcon1 =
        std::make_unique<TTrayIcon>(owner, TrayIconPlatform{windows, windows, notificationArea});
    TrayIcon1->SetHint(tr("Right-click for options."));
    TrayIcon1->Icon().loadFromQIcon(icon);
    TrayIcon1->SetPopupMenu(popup.get());
    TrayIcon1->SetOnDblClick([this](TTrayIcon*) { TrayIcon1DblClick(); });
}

void TTolvane::loadTrayIcon() {
    TrayIcon1->Loaded();
}

void TTolvane::giveWindowIcon() {
    setWindowIcon(icon);
}

void TTolvane::makeTrayFallback() {
    fallback = std::make_unique<TrayFallback>(notificationArea, *TrayIcon1, windows, *this,
                                              [this] { bringUp(); });
}

void TTolvane::showAtStart() {
    // Not shown in its stored, minimised state to be hidden again by the icon's queued hides:
    // that would race the window manager, as one that takes the window on after the hide
    // (xfwm4) leaves Qt holding it for mapped, and the next show then warns.
    fallback->start();
}

void TTolvane::buildWidgets() {
    ui = std::make_unique<Ui::TTolvane>();
    ui->setupUi(this);
    ui->Date1->setFont(Fonts::msSansSerif(20, QFont::Bold));
    QPalette palette = ui->Date1->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    ui->Date1->setPalette(palette);
    showTimeFont();
    showPicture();
    ui->Time1->setText(timeText);
    ui->Time1->adjustSize();
    ui->Date1->setText(dateText);
    resize(clientSize.width(), clientSize.height() + ui->MainMenu1->sizeHint().height());

    connectGuarded(ui->Exit1, &QAction::triggered, this, &TTolvane::Exit1Click);
    connectGuarded(ui->SetAlarm1, &QAction::triggered, this, &TTolvane::SetAlarm1Click);
    connectGuarded(ui->ChangeFont1, &QAction::triggered, this, &TTolvane::ChangeFont1Click);
    connectGuarded(ui->ChangeBackgroundPicture1, &QAction::triggered, this,
                   &TTolvane::ChangeBackgroundPicture1Click);
    connectGuarded(ui->Minimize1, &QAction::triggered, this, &TTolvane::Minimize1Click);
    connectGuarded(ui->About1, &QAction::triggered, this, &TTolvane::About1Click);
}

void TTolvane::setTimeText(std::string_view text) {
    timeText = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    showTexts();
}

void TTolvane::setDateText(std::string_view text) {
    dateText = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    showTexts();
}

void TTolvane::showTexts() {
    // Laid out only on screen: a hidden label would shape its text every minute for nothing.
    if (!ui || !isVisible())
        return;
    // The text changes once a minute but comes every second: fitting the label to it again
    // would lay the text out on every tick for nothing.
    if (ui->Time1->text() != timeText) {
        ui->Time1->setText(timeText);
        ui->Time1->adjustSize();
    }
    if (ui->Date1->text() != dateText)
        ui->Date1->setText(dateText);
}

void TTolvane::showTimeFont() {
    ui->Time1->setFont(timeFont.font);
    QPalette palette = ui->Time1->palette();
    palette.setColor(QPalette::WindowText, timeFont.colour);
    ui->Time1->setPalette(palette);
    ui->Time1->adjustSize();
}

void TTolvane::showPicture() {
    ui->Image1->setPixmap(picture);
    ui->Time1->setAutoFillBackground(!labelsTransparent);
    ui->Date1->setAutoFillBackground(!labelsTransparent);
}

bool TTolvane::event(QEvent* event) {
    if (buildWhenShown(*event, ui != nullptr, [this] { buildWidgets(); }))
        return true;
    // An error of the handler is shown, and Qt's own handling of the event still follows.
    runGuarded([&] {
        switch (event->type()) {
        case QEvent::Show:
            showTexts();
            break;
        case QEvent::WindowActivate:
            FormActivate();
            break;
        case QEvent::WindowDeactivate:
            FormDeactivate();
            break;
        case QEvent::Paint:
            FormPaint();
            break;
        default:
            break;
        }
    });
    return QMainWindow::event(event);
}

void TTolvane::closeEvent(QCloseEvent* event) {
    // The clock window is the main form: closing it ends the program, with any open dialog
    // closed as cancelled.
    runGuarded([&] {
        event->accept();
        TApplication::terminate();
    });
}

void TTolvane::TrayIcon1DblClick() {
    // Raised by the tray icon after it queued the restore of the application window (the end
    // of a double-click's way through the message model); also "S&how", which leaves the
    // program off the taskbar.
    fallback->keepWindow();
    bringUp();
}

void TTolvane::comeForward() {
    // The tray icon's way for a double-click: the application window's restore queued first.
    windows.showWindowAsync(windows.applicationWindow(), SW_RESTORE);
    TrayIcon1DblClick();
}

void TTolvane::bringUp() {
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    raise();
    activateWindow();
}

void TTolvane::Exit1Click() {
    close();
}

void TTolvane::SetAlarm1Click() {
    showModal(*Alarm);
}

void TTolvane::About1Click() {
    showModal(*About);
}

void TTolvane::showModal(QDialog& form) {
    if (form.isVisible())
        throw Exception("Cannot make a visible window modal");
    // Modal to the clock window alone, so the notification area's icon and menu go on answering
    // (DialogModality).
    form.exec();
}

void TTolvane::ChangeFont1Click() {
    if (!FontDialog1->execute())
        return;
    timeFont = FontDialog1->font();
    if (ui)
        showTimeFont();
}

void TTolvane::ChangeBackgroundPicture1Click() {
    if (!OpenDialog1->execute())
        return;
    // The picture is drawn from the top-left corner and the window is never larger than the
    // screens: only that part is kept, so that a small file of a huge picture (8192 pixels a
    // side is 256 MB) does not hold it all for the rest of the run.
    const QImage loaded = loadPicture(OpenDialog1->fileName());
    const QSize kept = loaded.size().boundedTo(screen()->virtualSize());
    picture =
        QPixmap::fromImage(kept == loaded.size() ? loaded : loaded.copy(QRect(QPoint(0, 0), kept)));
    labelsTransparent = true;
    if (ui)
        showPicture();
}

void TTolvane::Minimize1Click() {
    // Hidden without a notification area, the clock could not be reached again.
    if (TrayIcon1->Enabled())
        hide();
    else
        showMinimized();
}
