// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "errordisplay.h"

int main(int argc, char** argv) {
    MessageBoxErrorDisplay errorDisplay;
    TApplication application(argc, argv, errorDisplay);
    application.setTitle(QStringLiteral("Tolvane"));
    return 0;
}
