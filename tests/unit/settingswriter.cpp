// SPDX-License-Identifier: GPL-3.0-or-later
// settings-writer PATH: stores the two alarms of settingscrashsets.h in turn, as the alarm
// dialog does, until it is killed.
// settings-writer PATH NAME COUNT: makes COUNT saves, the n-th storing the key NAME and n in the
// section "Race" with the value n, and ends.
// Either way it says "ready" on its output before the first write.
#include "alarm/inisettingsstore.h"
#include "tests/unit/settingscrashsets.h"

#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4)
        return 2;
    IniSettingsStore store(argv[1]);
    if (write(STDOUT_FILENO, "ready\n", 6) != 6)
        return 1;
    if (argc == 4) {
        const int count = std::stoi(argv[3]);
        for (int save = 1; save <= count; ++save)
            store.writeProfileString("Race", argv[2] + std::to_string(save), std::to_string(save));
        return 0;
    }
    const auto sets = crashSets();
    for (std::size_t turn = 0;; ++turn) {
        const AlarmSet& set = sets[turn % 2];
        store.writeProfileString("Tolvane", "Time", set.time);
        store.writeProfileString("Tolvane", "AM/PM", set.amPm);
        store.writeProfileString("Tolvane", "Wav File", set.wavFile);
    }
}
