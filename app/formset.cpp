// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formset.h"

#include "alarm/talarm.h"
#include "clock/forms.h"
#include "clock/tabout.h"
#include "clock/ttolvane.h"
#include "platform/application.h"
#include "platform/guardedhandler.h"
#include "platform/singleinstance.h"
#include "resources/programicon.h"

#include <utility>

FormSet::FormSet(FormSetServices services) : services(std::move(services)) {}

FormSet::~FormSet() {
    ::About = nullptr;
    ::Alarm = nullptr;
    ::Tolvane = nullptr;
}

void FormSet::create() {
    // The program's icon: its pictures are decoded only when a size is first drawn.
    icon = programIcon();
    // The notification area before any tray icon: Qt chooses how to show tray icons when it is
    // first asked.
    NotificationArea& area = services.notificationArea();

    // The clock window, the main form, first. Its widgets wait until it is first shown.
    tolvane = std::make_unique<TTolvane>(
        ClockWindowServices{services.state, services.store, services.clock, services.sound,
                            services.metafiles, services.windows, area, icon});
    ::Tolvane = tolvane.get();
    // From now on an error is shown over the clock window, hidden or not, when no dialog is open.
    services.mainFormMade(*tolvane);
    // Its stored window state, before the tray icon's Loaded(): minimised with the area there,
    // so that Loaded() hides the window and the application window, as it does for any form
    // stored that way; normal without one, as those hides would lose the clock where nothing
    // could bring it back. Set once: a later change from minimised to normal makes Qt map the
    // hidden window, unpainted.
    tolvane->storeWindowState();
    // Its components: the timer, the icon's menu, the font dialog and the tray icon, which
    // makes its message window, lets what is queued run and hooks the window.
    tolvane->makeComponents();
    // With the window stored minimised, Loaded() queues the hides of the window and of the
    // application window; then it puts the icon into the area.
    tolvane->loadTrayIcon();
    // The window's icon only now that the tray icon is docked: the native window, made by the
    // stored state, hands every size of its icon to the X server as soon as it has one.
    tolvane->giveWindowIcon();
    // The tray fallback right after Loaded(): it takes the icon away if the area went while the
    // components were made, and follows the area from then on.
    tolvane->makeTrayFallback();
    // For the windows made from now on; Qt's own tray window, made with the icon, is one.
    TApplication::setWindowIcon(icon);
    // FormCreate1 fills the labels and checks the alarm once; an error it throws is shown, and
    // start-up goes on.
    runGuarded([this] { tolvane->FormCreate1(); });

    // The alarm dialog, and its FormCreate, which reads the stored settings once per run. It
    // belongs to the clock window, so it is modal to that alone.
    alarm = std::make_unique<TAlarm>(services.store, services.state, tolvane.get());
    ::Alarm = alarm.get();
    runGuarded([this] { alarm->FormCreate(); });

    // The About box, last, also the clock window's.
    about = std::make_unique<TAbout>(tolvane.get());
    ::About = about.get();

    // Once all three are there: the memory a form used is handed back when it hides, and a
    // second start brings the clock window up, as a double-click on the icon does.
    for (QWidget* form : {static_cast<QWidget*>(tolvane.get()), static_cast<QWidget*>(alarm.get()),
                          static_cast<QWidget*>(about.get())})
        memoryTrim.watch(*form);
    connectGuarded(&services.instance, &SingleInstance::activationRequested, tolvane.get(),
                   &TTolvane::comeForward);

    // Last before the event loop, whose first work is the hides queued above: with the icon in
    // the area nothing more happens; without it the start grace begins (TrayFallback).
    tolvane->showAtStart();
}
