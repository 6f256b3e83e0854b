// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/alarmsettings.h"

#include "clock/alarmstate.h"
#include "platform/profilestore.h"

#include <array>
#include <span>

namespace AlarmSettings {

// Every value read fits whole in the program-wide text it is copied into.
static_assert(StateTextSize >= LargestBufferSize);

Value read(ProfileStore& store, const AlarmSetting& setting) {
    std::array<char, LargestBufferSize> buffer{};
    store.getProfileString(Section, setting.key, setting.defaultValue,
                           std::span(buffer).first(setting.bufferSize));
    Value value;
    value.assign(buffer.data());
    return value;
}

void setAlarmText(AlarmState& state, std::string_view time, std::string_view amPm) {
    state.AlarmText.clear();
    state.AlarmText.append(time);
    state.AlarmText.append(" ");
    state.AlarmText.append(amPm);
}

} // namespace AlarmSettings
