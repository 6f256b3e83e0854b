// SPDX-License-Identifier: GPL-3.0-or-later
// Construction, Loaded() once the stored properties are set, and destruction, each with what
// it tells the notification area and the owner's window, in the order it tells them.
#include "tests/unit/trayiconfixture.h"

namespace {

using Fixture = TrayIconFixture;

TEST_F(TrayIconFixture, ConstructionMakesItsWindowLetsTheQueueRunThenHooksTheOwner) {
    windows.postMessage(windows.applicationWindow(), WM_USER, 0, 0);
    log.take();
    create();
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"allocateHWnd", "processMessages", "app:1024,0,0",
                                        "windowProc(owner)", "setWindowProc(owner)"}));
}

TEST_F(TrayIconFixture, DestructionDeletesReleasesAndUnhooks) {
    load();
    log.take();
    tray.reset();
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"NIM_DELETE 'Right-click for options.'",
                                        "deallocateHWnd(hidden)", "setWindowProc(owner)"}));
    // The owner's own procedure is back: a hide is no longer seen.
    ownerMessage(WM_SHOWWINDOW, 0, 0);
    EXPECT_EQ(log.take(), std::vector<std::string>{"owner:24,0,0"});
}

TEST_F(TrayIconFixture, DestructionSendsTheDeleteAlsoWithoutAnIcon) {
    create();
    log.take();
    tray.reset();
    EXPECT_EQ(log.take().front(), "NIM_DELETE ''");
}

struct LoadedCase {
    const char* name;
    bool enabled;
    bool withIcon;
    bool minimized;
    std::vector<std::string> expected;
};

// Names the row in test output instead of dumping its bytes.
inline void PrintTo(const LoadedCase& row, std::ostream* out) {
    *out << row.name;
}

class LoadedStep : public TrayIconFixture, public testing::WithParamInterface<LoadedCase> {};

TEST_P(LoadedStep, HidesAndAddsOnlyWhenActive) {
    create();
    owner.minimized = GetParam().minimized;
    if (!GetParam().enabled)
        tray->SetEnabled(false);
    tray->SetHint(storedHint);
    if (GetParam().withIcon)
        tray->Icon().assign(&picture);
    log.take();
    tray->Loaded();
    EXPECT_EQ(log.take(), GetParam().expected);
}

const LoadedCase loadedCases[] = {
    // How the program starts: only the icon is left on screen.
    {"MinimisedOwnerHidesBothThenAdds",
     true,
     true,
     true,
     {"showWindowAsync(owner,SW_HIDE)", "showWindowAsync(app,SW_HIDE)",
      "NIM_ADD 'Right-click for options.'"}},
    {"NormalOwnerOnlyAdds", true, true, false, {"NIM_ADD 'Right-click for options.'"}},
    // Without an icon the application must not vanish with nothing to bring it back.
    {"EmptyIconNeitherHidesNorAdds", true, false, true, {}},
    {"DisabledNeitherHidesNorAdds", false, true, true, {}},
};

INSTANTIATE_TEST_SUITE_P(TrayIcon, LoadedStep, testing::ValuesIn(loadedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayIconFixture, LoadedStepHooksTheOwnersNewWindow) {
    create();
    owner.recreate("rebuilt");
    tray->Icon().assign(&picture);
    log.take();
    tray->Loaded();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"setWindowProc(owner)", "windowProc(rebuilt)",
                                                    "setWindowProc(rebuilt)", "NIM_ADD ''"}));
    ownerMessage(WM_SHOWWINDOW, 0, 0);
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"showWindowAsync(rebuilt,SW_HIDE)",
                                        "showWindowAsync(app,SW_HIDE)", "rebuilt:24,0,0"}));
}

} // namespace
