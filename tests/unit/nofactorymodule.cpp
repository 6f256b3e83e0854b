// SPDX-License-Identifier: GPL-3.0-or-later
// A shared object that loads but makes no sound output, as a stale or foreign file at the sound
// module's place would.
extern "C" int tolvane_sound_module_version() {
    return 0;
}
