// SPDX-License-Identifier: GPL-3.0-or-later
// The entry routine: names the application, creates the clock window, the alarm dialog and the
// About box once and in that order (FormSet), and runs the event loop until the clock window is
// closed.
#include "alarm/inisettingsstore.h"
#include "app/formset.h"
#include "clock/alarmstate.h"
#include "platform/application.h"
#include "platform/errordisplay.h"
#include "platform/extensionarrowstyle.h"
#include "platform/fonts.h"
#include "platform/lazysoundoutput.h"
#include "platform/localclock.h"
#include "platform/runtimefolder.h"
#include "platform/singleinstance.h"
#include "platform/soundmodule.h"
#include "platform/windowing/qtnotificationarea.h"
#include "platform/windowing/qtwindowsystem.h"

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

    // The forms go before what they use.
    std::unique_ptr<QtNotificationArea> notificationArea;
    FormSet forms(
        FormSetServices{state, store, clock, sound, windows,
                        [&]() -> NotificationArea& {
                            notificationArea = std::make_unique<QtNotificationArea>(windows);
                            return *notificationArea;
                        },
                        instance, [&](QWidget& mainForm) { errorDisplay.setMainForm(&mainForm); }});
    return application.run([&] { forms.create(); });
}
