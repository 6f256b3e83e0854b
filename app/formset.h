// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/memorytrim.h"

#include <QIcon>

#include <functional>
#include <memory>

class LocalClock;
class MetafilePlayer;
class NotificationArea;
class ProfileStore;
class QtWindowSystem;
class SingleInstance;
class SoundOutput;
class TAbout;
class TAlarm;
class TTolvane;
class QWidget;
struct AlarmState;

// What the forms use: made before them, and living after them.
struct FormSetServices {
    AlarmState& state;
    ProfileStore& store;
    LocalClock& clock;
    SoundOutput& sound;
    MetafilePlayer& metafiles;
    QtWindowSystem& windows;
    // Makes the notification area when start-up comes to it; it must outlive the forms.
    std::function<NotificationArea&()> notificationArea;
    // A later start's requests to bring the clock forward.
    SingleInstance& instance;
    // Told of the main form as soon as it is made: the error display's boxes belong to it.
    std::function<void(QWidget& mainForm)> mainFormMade;
};

// The program's three forms: the clock window, the alarm dialog and the about box. create() is
// the order of start-up, kept here and nowhere else; the forms go in the reverse order.
class FormSet {
public:
    explicit FormSet(FormSetServices services);
    ~FormSet();
    FormSet(const FormSet&) = delete;
    FormSet& operator=(const FormSet&) = delete;

    // Start-up up to the event loop, inside the start-up guard: an error that escapes it ends
    // the program.
    void create();

    TTolvane& clockWindow() { return *tolvane; }
    TAlarm& alarmDialog() { return *alarm; }
    TAbout& aboutBox() { return *about; }

private:
    FormSetServices services;
    QIcon icon;
    std::unique_ptr<TTolvane> tolvane;
    std::unique_ptr<TAlarm> alarm;
    std::unique_ptr<TAbout> about;
    MemoryTrim memoryTrim;
};
