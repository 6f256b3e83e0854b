// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application.h"

#include "platform/errordisplay.h"
#include "platform/guardedhandler.h"

#include <exception>

TApplication::TApplication(int& argc, char** argv, ErrorDisplay& errorDisplay)
    : QApplication(argc, argv), errorDisplay(errorDisplay) {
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
    exec();
    return 0;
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
