// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/forms.h"

// Defines the shared form pointers, null until start-up sets them.
TTolvane* Tolvane = nullptr;
QDialog* Alarm = nullptr;
QDialog* About = nullptr;
