// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/formwindow.h"
#include "tests/fakes/fakewindowsystem.h"

// A form whose window, named "owner", is made on the first request for its handle.
class FakeFormWindow final : public FormWindow {
public:
    explicit FakeFormWindow(FakeWindowSystem& windows, LResult ownResult = 0)
        : windows(windows), ownResult(ownResult) {}

    bool minimized = false;

    // Replaces the window by a new one, as a form that rebuilds its window does.
    void recreate(const char* name) { window = windows.addWindow(name, ownResult); }

    WindowHandle handle() override {
        if (window == 0)
            recreate("owner");
        return window;
    }
    bool isMinimized() override { return minimized; }

private:
    FakeWindowSystem& windows;
    LResult ownResult;
    WindowHandle window = 0;
};
