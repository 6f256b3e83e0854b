// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <iostream>

// One line on stdout, flushed at once: the test programs' output is read while they run.
inline void printLine(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}
