// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/notificationarea.h"
#include "tests/fakes/calllog.h"

#include <cstring>
#include <string>
#include <vector>

// A notification area that logs each call as "NIM_ADD 'tip'" (NIM_MODIFY, NIM_DELETE), "host
// menu" and "followed" (a listener set), and keeps the records it was given.
class FakeNotificationArea final : public NotificationArea {
public:
    explicit FakeNotificationArea(CallLog& log) : log(log) {}

    std::vector<NotifyIconData> records;

    void notifyIcon(NotifyIconMessage message, const NotifyIconData& data) override {
        static const char* const names[] = {"NIM_ADD", "NIM_MODIFY", "NIM_DELETE"};
        records.push_back(data);
        log.add(std::string(names[static_cast<int>(message)]) + " '" +
                std::string(data.szTip.data(), strnlen(data.szTip.data(), data.szTip.size())) +
                "'");
    }
    bool isAvailable() override { return available; }
    void setAvailabilityChanged(std::function<void(bool available)> changed) override {
        if (changed)
            log.add("followed");
        availabilityChanged = std::move(changed);
    }

    void setHostMenu(QMenu* menu) override {
        if (menu)
            log.add("host menu");
        hostMenu = menu;
    }

    // The menu last offered with the icons.
    QMenu* hostMenu = nullptr;

    // Makes the area appear or go away, telling the listener.
    void setAvailable(bool now) {
        available = now;
        if (availabilityChanged)
            availabilityChanged(now);
    }

private:
    CallLog& log;
    bool available = true;
    std::function<void(bool)> availabilityChanged;
};
