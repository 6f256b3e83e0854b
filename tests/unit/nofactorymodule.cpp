// SPDX-License-Identifier: GPL-3.0-or-later
// A shared object that loads but makes no sound output of the program's version, as a module
// left by an older installation would: it has the factory of the first version alone.
extern "C" void* tolvane_make_sound_output() {
    return nullptr;
}
