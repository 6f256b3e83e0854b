// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application.h"

#include "platform/errordisplay.h"
#include "platform/guardedhandler.h"

#include <QDialog>

#include <exception>

TApplication::TApplication(int& argc, char** argv, ErrorDisplay& errorDisplay)
    : QApplication(argc, argv), errorDisplay(errorDisplay) {
    installEventFilter(&dialogModality);
    setGuardErrorDisplay(&errorDisplay);
}

TApplication::~TApplication() {
    setGuardErrorDisplay(nullptr);
}

void TApplication::setTitle(const QString& title) {
    // Not the display name: Qt would add that to every window's caption.
    setApplicationName(title);
}

int TApplication::run(const std::function<void()>& startUp) {
    try {
        startUp();
    } catch (const std::exception& error) {
        writeErrorLine("cannot start: ", errorMessage(error));
        errorDisplay.showError(errorMessage(error));
        return 0;
    }
    // The main form closed from a message shown during start-up: the loop has nothing to do.
    if (!terminated)
        exec();
    terminated = false; // it was this run's
    return 0;
}

void TApplication::terminate() {
    // The innermost dialog is the one whose loop runs now; each one's close lets the loop
    // around it end in turn.
    for (QWidget* open = activeModalWidget(); open && open->isVisible();) {
        auto* dialog = qobject_cast<QDialog*>(open);
        if (!dialog)
            break;
        dialog->reject();
        QWidget* next = activeModalWidget();
        if (next == open)
            break;
        open = next;
    }
    if (auto* application = qobject_cast<TApplication*>(instance()))
        application->terminated = true;
    quit();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        writeErrorLine("programming error, an error escaped a handler without its guard: ",
                       errorMessage(error));
        errorDisplay.showError(errorMessage(error));
        return true;
    }
}
