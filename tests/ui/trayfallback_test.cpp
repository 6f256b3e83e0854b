// SPDX-License-Identifier: GPL-3.0-or-later
// The tray fallback's ordering rule through the fakes' call log: the window it brings up for a
// missing notification area comes from the event queue, behind the hides the tray icon queued
// and behind the application window's restore. Its graces are cut to nothing, so the rule is
// all that orders what happens.
#include "clock/trayfallback.h"

#include "tests/fakes/calllog.h"
#include "tests/fakes/fakeformwindow.h"
#include "tests/fakes/fakenotificationarea.h"
#include "tests/fakes/fakewindowsystem.h"
#include "trayicon/ttrayicon.h"

#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int deadlineMs = 10'000;

struct QueueCase {
    const char* name;
    bool ownerMinimised; // as stored with the area there: Loaded() queues the hides
    bool areaAtLoad;
    std::vector<std::string> calls; // from the fallback's start on
};

void PrintTo(const QueueCase& row, std::ostream* out) {
    *out << row.name;
}

class TrayFallbackQueue : public testing::TestWithParam<QueueCase> {
protected:
    TrayFallbackQueue() {
        QPixmap pixels(16, 16);
        pixels.fill(Qt::darkBlue);
        tray.Icon().loadFromQIcon(QIcon(pixels));
    }

    // Start-up's steps around the fallback, in their order.
    void startUp(const QueueCase& row) {
        owner.minimized = row.ownerMinimised;
        area.setAvailable(row.areaAtLoad);
        tray.Loaded();
        fallback = std::make_unique<TrayFallback>(
            area, tray, windows, window, [this] { log.add("bringUp"); },
            TrayGraces{std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
        log.take();
        fallback->start();
    }

    bool broughtUp() { return std::find(calls.begin(), calls.end(), "bringUp") != calls.end(); }

    CallLog log;
    FakeWindowSystem windows{log};
    FakeFormWindow owner{windows};
    FakeNotificationArea area{log};
    TTrayIcon tray{owner, TrayIconPlatform{windows, windows, area}};
    QWidget window;
    std::unique_ptr<TrayFallback> fallback;
    std::vector<std::string> calls;
};

TEST_P(TrayFallbackQueue, BringsTheWindowUpBehindWhatIsQueued) {
    const QueueCase& row = GetParam();
    startUp(row);
    if (row.areaAtLoad)
        area.setAvailable(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<std::string> more = log.take();
            calls.insert(calls.end(), more.begin(), more.end());
            return broughtUp();
        },
        deadlineMs));
    EXPECT_EQ(calls, row.calls);
}

INSTANTIATE_TEST_SUITE_P(
    TrayFallback, TrayFallbackQueue,
    testing::Values(
        // No area from the start: the restore, then the window, both from the queue.
        QueueCase{"NoAreaAtStart",
                  false,
                  false,
                  {"showWindowAsync(app,SW_RESTORE)", "showWindow(app,SW_RESTORE)", "bringUp"}},
        // The area goes while the hides of the start-up wait: they run first.
        QueueCase{"AreaGoesWhileTheStartUpHidesWait",
                  true,
                  true,
                  {"NIM_DELETE ''", "showWindow(owner,SW_HIDE)", "showWindow(app,SW_HIDE)",
                   "showWindowAsync(app,SW_RESTORE)", "showWindow(app,SW_RESTORE)", "bringUp"}}),
    [](const testing::TestParamInfo<QueueCase>& info) { return info.param.name; });

} // namespace
