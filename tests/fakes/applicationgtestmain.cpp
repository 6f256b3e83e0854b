// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GoogleTest inside the program's application object, set up as the program sets it up,
// so that what a handler throws is shown as in the program, and recorded.
#include "tests/fakes/applicationgtestmain.h"

#include "platform/application.h"

#include <gtest/gtest.h>

RecordingErrorDisplay* errorDisplay = nullptr;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RecordingErrorDisplay display;
    errorDisplay = &display;
    TApplication application(argc, argv, display);
    application.setTitle(QStringLiteral("Tolvane"));
    TApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
