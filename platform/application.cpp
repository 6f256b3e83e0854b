// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "errordisplay.h"
#include "exception.h"

TApplication::TApplication(int& argc, char** argv, ErrorDisplay& errorDisplay)
    : QApplication(argc, argv), errorDisplay(errorDisplay) {}

void TApplication::setTitle(const QString& title) {
    setApplicationName(QStringLiteral("tolvane"));
    setApplicationDisplayName(title);
}

void TApplication::showException(const Exception& error) {
    errorDisplay.showError(error.what());
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& error) {
        showException(error);
        return true;
    }
}
