// SPDX-License-Identifier: GPL-3.0-or-later
#include "fontwarmup.h"

#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp() : worker([] { FcInit(); }) {}

// Destroying a thread that is still joinable would end the program, so it is joined first.
FontWarmUp::~FontWarmUp() { wait(); }

void FontWarmUp::wait() {
    if (worker.joinable())
        worker.join();
}
