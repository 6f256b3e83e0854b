// SPDX-License-Identifier: GPL-3.0-or-later
// The entry routine: names the application, creates the clock window, the alarm dialog and the
// About box once and in that order, and runs the event loop until the clock window is closed.
#include "alarm/inisettingsstore.h"
#include "alarm/talarm.h"
#include "clock/alarmstate.h"
#include "clock/forms.h"
#include "clock/tabout.h"
#include "clock/ttolvane.h"
#include "platform/application.h"
#include "platform/errordisplay.h"
#include "platform/extensionarrowstyle.h"
#include "platform/fonts.h"
#include "platform/guardedhandler.h"
#include "platform/lazysoundoutput.h"
#include "platform/localclock.h"
#include "platform/memorytrim.h"
#include "platform/runtimefolder.h"
#include "platform/singleinstance.h"
#include "platform/soundmodule.h"
#include "platform/windowing/qtnotificationarea.h"
#include "platform/windowing/qtwindowsystem.h"
#include "resources/programicon.h"

#include <memory>

int main(int argc, char** argv) {
    MessageBoxErrorDisplay errorDisplay;
    TApplication application(argc, argv, errorDisplay);
    TApplication::setStyle(new ExtensionArrowStyle);
    application.setTitle(QStringLiteral("Tolvane"));
    TApplication::setDesktopFileName(QStringLiteral("org.example.Tolvane"));
    TApplication::setQuitOnLastWindowClosed(false);

    // One clock per session: a second start brings the running one forward and ends.
    SingleInstance instance(privateRuntimeFolder());
    if (!instance.claim())
        return 0;

    Fonts::registerSubstitutions();
    IniSettingsStore store(defaultSettingsPath());
    SystemLocalClock clock;
    LazySoundOutput sound(installedSoundModule());
    QtWindowSystem windows;
    AlarmState state;

    // The forms live until the loop has ended, and go in the reverse order of their creation;
    // what they use goes after them.
    QIcon icon;
    std::unique_ptr<QtNotificationArea> notificationArea;
    std::unique_ptr<TTolvane> clockWindow;
    std::unique_ptr<TAlarm> alarmDialog;
    std::unique_ptr<TAbout> aboutBox;
    MemoryTrim memoryTrim;
    return application.run([&] {
        icon = programIcon();
        notificationArea = std::make_unique<QtNotificationArea>(windows);
        clockWindow = std::make_unique<TTolvane>(
            ClockWindowServices{state, store, clock, sound, windows, *notificationArea, icon});
        Tolvane = clockWindow.get();
        errorDisplay.setMainForm(clockWindow.get());
        // Only now that the tray icon is docked: a window made with the application's icon,
        // Qt's own tray window among them, hands every size of it to the X server.
        TApplication::setWindowIcon(icon);
        runGuarded([&] { clockWindow->FormCreate1(); });

        // The dialogs belong to the clock window, so they are modal to it alone.
        alarmDialog = std::make_unique<TAlarm>(store, state, clockWindow.get());
        Alarm = alarmDialog.get();
        runGuarded([&] { alarmDialog->FormCreate(); });

        aboutBox = std::make_unique<TAbout>(clockWindow.get());
        About = aboutBox.get();
        memoryTrim.watch(*clockWindow);
        memoryTrim.watch(*alarmDialog);
        memoryTrim.watch(*aboutBox);

        connectGuarded(&instance, &SingleInstance::activationRequested, clockWindow.get(),
                       &TTolvane::comeForward);
        // Only the icon with the notification area there, the window without one: the tray
        // fallback decides where the clock starts, and in what order (clock/trayfallback.h).
        clockWindow->showAtStart();
    });
}
