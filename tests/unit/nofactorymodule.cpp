// SPDX-License-Identifier: GPL-3.0-or-later
// A shared object that loads but makes neither a sound output nor a metafile player of the
// program's versions, as a module left by an older installation would: it has the sound output's
// factory of the first version alone.
extern "C" void* tolvane_make_sound_output() {
    return nullptr;
}
