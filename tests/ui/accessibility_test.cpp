// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says for each control that takes the keyboard: its own accessible name,
// or the text a button shows.
#include "alarm/talarm.h"
#include "clock/alarmstate.h"
#include "clock/tabout.h"
#include "tests/fakes/fakeprofilestore.h"

#include <QAbstractButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Checks the form's controls as it shows them: they are built when it is first shown or
// polished.
void expectEveryFocusableControlNamed(QWidget& form) {
    form.ensurePolished();
    const QList<QWidget*> controls = form.findChildren<QWidget*>();
    ASSERT_FALSE(controls.isEmpty()) << form.objectName().toStdString();
    for (QWidget* control : controls) {
        if (control->focusPolicy() == Qt::NoFocus || control->window() != &form)
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const QString said = !control->accessibleName().isEmpty() ? control->accessibleName()
                             : button                             ? button->text()
                                                                  : QString();
        EXPECT_FALSE(said.isEmpty())
            << control->metaObject()->className() << " " << control->objectName().toStdString()
            << " in " << form.objectName().toStdString();
    }
}

TEST(Accessibility, TheAlarmDialogsControlsHaveNames) {
    FakeProfileStore store;
    AlarmState state;
    TAlarm dialog(store, state);
    expectEveryFocusableControlNamed(dialog);
}

TEST(Accessibility, TheAboutBoxsButtonHasAName) {
    TAbout about;
    expectEveryFocusableControlNamed(about);
}

} // namespace
