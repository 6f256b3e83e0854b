// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alarm/pathbytes.h"

#include <QDialog>

#include <memory>
#include <optional>

class FileOpenDialog;
class ProfileStore;
struct AlarmState;

namespace Ui {
class TAlarm;
}

// The "Set Alarm" dialog: the alarm time, AM or PM and the wave file to play. OK stores them,
// sets AlarmText and arms the alarm again; Cancel, Esc and the close box change nothing.
// Created once and only hidden when closed, so it shows again whatever its controls last held.
// Its controls are built when it is first shown or polished; what FormCreate read is kept until
// then.
class TAlarm : public QDialog {
    Q_OBJECT
public:
    // FormCreate fills the controls.
    TAlarm(ProfileStore& store, AlarmState& state, QWidget* parent = nullptr);
    ~TAlarm() override;

    // Reads the three settings for the controls, once per run, right after construction.
    void FormCreate();

    // Browse: lets the user choose an existing wave file for the path field.
    void Button1Click();

    // OK: stores "Time", "AM/PM" and "Wav File", sets AlarmText, arms the alarm and closes.
    // A time that can never sound or a path too long to be read back is refused before anything
    // is written; a refusal, like a write that throws, leaves the dialog open and the alarm
    // state as it was.
    void BitBtn1Click();

protected:
    bool event(QEvent* event) override;

private:
    // What FormCreate read, as the controls show it; until then the layout's own values.
    struct StoredAlarm {
        std::optional<QString> time;
        std::optional<int> amPmIndex;
        std::optional<QString> path;
    };

    void buildControls();
    void showStored();

    std::unique_ptr<Ui::TAlarm> ui; // null until the dialog is first shown or polished
    StoredAlarm storedAlarm;
    ProfileStore& store;
    AlarmState& state;
    std::unique_ptr<FileOpenDialog> OpenDialog1; // its window is built on the first Browse
    PathBytes pathBytes;                         // the stored bytes of the path that Path shows
};
