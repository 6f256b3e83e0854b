// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/fakes/recordingerrordisplay.h"

// In the tests that run under the program's application object (applicationgtestmain.cpp):
// what it showed of the errors that escaped a handler.
extern RecordingErrorDisplay* errorDisplay;
