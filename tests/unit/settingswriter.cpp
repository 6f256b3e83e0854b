// SPDX-License-Identifier: GPL-3.0-or-later
// settings-writer PATH: stores the two alarms of settingscrashsets.h in turn, as the alarm
// dialog does, until it is killed. Says "ready" on its output before the first write.
#include "alarm/inisettingsstore.h"
#include "tests/unit/settingscrashsets.h"

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    IniSettingsStore store(argv[1]);
    const auto sets = crashSets();
    if (write(STDOUT_FILENO, "ready\n", 6) != 6)
        return 1;
    for (std::size_t turn = 0;; ++turn) {
        const AlarmSet& set = sets[turn % 2];
        store.writeProfileString("Tolvane", "Time", set.time);
        store.writeProfileString("Tolvane", "AM/PM", set.amPm);
        store.writeProfileString("Tolvane", "Wav File", set.wavFile);
    }
}
