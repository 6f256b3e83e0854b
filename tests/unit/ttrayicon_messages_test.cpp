// SPDX-License-Identifier: GPL-3.0-or-later
// Callback messages from the notification area, and the owner window's messages.
#include "tests/unit/trayiconfixture.h"

namespace {

using Fixture = TrayIconFixture;
using Open = TTrayIconOpenAppOn;

// One row: the settings, a single mouse message, and the whole log it must produce, in order. An
// empty list means that no call at all may follow.
struct CallbackCase {
    const char* name;
    Open openAppOn;
    LParam mouseMessage;
    bool withMenu;
    bool withEvents;
    std::vector<std::string> expected;
};

// Names the row in test output instead of dumping its bytes.
inline void PrintTo(const CallbackCase& row, std::ostream* out) {
    *out << row.name;
}

// WithParamInterface adds only GetParam(); TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class Callbacks : public TrayIconFixture, public testing::WithParamInterface<CallbackCase> {};

TEST_P(Callbacks, RestoreAndFireAsConfigured) {
    load();
    tray->SetOpenAppOn(GetParam().openAppOn);
    if (GetParam().withMenu)
        tray->SetPopupMenu(&menu);
    if (GetParam().withEvents)
        logEvents();
    // The mouse message carries no position here, so the coordinates in the menu and mouse-up rows
    // can only come from this cursor.
    windows.cursor = QPoint(900, 14);
    log.take();
    // The answer is 0 in each row, also for the messages that are ignored.
    EXPECT_EQ(callback(GetParam().mouseMessage), 0);
    EXPECT_EQ(log.take(), GetParam().expected);
}

// Defined above the table because variables of one file are initialised in the order they are
// written, and the rows copy this list at start-up.
const std::vector<std::string> restore = {"showWindowAsync(app,SW_RESTORE)",
                                          "setForegroundWindow(app)"};

// Takes the list by value, so the shared lists stay unchanged when a row extends them: restore +
// "OnDblClick" gives three calls and leaves restore with two.
std::vector<std::string> operator+(std::vector<std::string> calls, const std::string& call) {
    calls.push_back(call);
    return calls;
}

// In "OnMouseUp(1,0,900,14)" the numbers are the button, the shift state, and the cursor's x and
// y.
const CallbackCase callbackCases[] = {
    // Default: the single click of a double-click must not restore.
    {"DblClickMode_LeftUpOnlyClicks", Open::ooDblClick, WM_LBUTTONUP, false, true, {"OnClick"}},
    {"DblClickMode_DoubleClickRestoresThenFires", Open::ooDblClick, WM_LBUTTONDBLCLK, false, true,
     restore + "OnDblClick"},
    // Click mode restores on every release, also the one that belongs to a double-click.
    {"ClickMode_LeftUpRestoresThenFires", Open::ooClick, WM_LBUTTONUP, false, true,
     restore + "OnClick"},
    {"ClickMode_DoubleClickOnlyFires",
     Open::ooClick,
     WM_LBUTTONDBLCLK,
     false,
     true,
     {"OnDblClick"}},
    {"NoneMode_LeftUpOnlyFires", Open::ooNone, WM_LBUTTONUP, false, true, {"OnClick"}},
    {"NoneMode_DoubleClickOnlyFires", Open::ooNone, WM_LBUTTONDBLCLK, false, true, {"OnDblClick"}},
    {"UnsetEventsAreSkipped", Open::ooDblClick, WM_LBUTTONDBLCLK, false, false, restore},
    // The menu needs the program in front, and what is queued handled, before it pops up.
    {"RightUpWithMenuPopsItAtTheCursor",
     Open::ooDblClick,
     WM_RBUTTONUP,
     true,
     true,
     {"setForegroundWindow(app)", "processMessages", "popup(900,14)"}},
    {"RightUpWithoutMenuFiresMouseUp",
     Open::ooDblClick,
     WM_RBUTTONUP,
     false,
     true,
     {"OnMouseUp(1,0,900,14)"}},
    {"RightUpWithNeitherDoesNothing", Open::ooDblClick, WM_RBUTTONUP, false, false, {}},
    // Presses, moves and right double-clicks are not handled, whatever is set.
    {"LeftDownIgnored", Open::ooClick, WM_LBUTTONDOWN, true, true, {}},
    {"RightDownIgnored", Open::ooClick, WM_RBUTTONDOWN, true, true, {}},
    {"MoveIgnored", Open::ooClick, WM_MOUSEMOVE, true, true, {}},
    {"RightDoubleClickIgnored", Open::ooClick, WM_RBUTTONDBLCLK, true, true, {}},
};

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(TrayIcon, Callbacks, testing::ValuesIn(callbackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayIconFixture, OtherMessagesGetTheDefaultHandlingAndItsResult) {
    create();
    // A handled callback answers 0, so a default result of 1 shows that the answer really comes
    // from the default handling.
    windows.defaultResult = 1;
    log.take();
    const unsigned queryEndSession = 17;
    EXPECT_EQ(windows.sendMessage(windows.lastAllocated(), queryEndSession, 0, 0), 1);
    EXPECT_EQ(log.take(), std::vector<std::string>{"defWindowProc(hidden,17,0,0)"});
}

// The log is read only once, at the end, so the expected list also proves that no hide or restore
// came between the steps.
TEST_F(TrayIconFixture, DesigningStateNeitherHidesNorRestoresButKeepsTheIcon) {
    create();
    tray->SetDesigning(true);
    tray->SetHint(storedHint);
    tray->Icon().assign(&picture);
    // Outside the designing state a minimised owner makes Loaded() hide both windows, so without
    // this the missing hides would prove nothing.
    owner.minimized = true;
    log.take();
    tray->Loaded();
    tray->SetOnDblClick([this](TTrayIcon*) { log.add("OnDblClick"); });
    // In the default mode a double-click restores the application before firing; here only the
    // event may be logged.
    callback(WM_LBUTTONDBLCLK);
    ownerMessage(WM_SHOWWINDOW, 0, 0);
    tray->SetHint("Changed");
    // The delete carries the changed hint, and the owner's procedure is put back last.
    tray.reset();
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "NIM_ADD 'Right-click for options.'", "OnDblClick", "owner:24,0,0",
                              "NIM_MODIFY 'Changed'", "NIM_DELETE 'Changed'",
                              "deallocateHWnd(hidden)", "setWindowProc(owner)"}));
}

// Unlike the callback rows, each row brings its own set-up, because what differs here is the state
// the component is in when the message arrives.
struct OwnerCase {
    const char* name;
    std::function<void(TrayIconFixture&)> arrange;
    unsigned msg;
    WParam wParam;
    LParam lParam;
    std::vector<std::string> expected;
};

// Names the row in test output instead of dumping its bytes.
inline void PrintTo(const OwnerCase& row, std::ostream* out) {
    *out << row.name;
}

class OwnerMessages : public TrayIconFixture, public testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerMessages, HideTheApplicationOnlyWhileActive) {
    GetParam().arrange(*this);
    // Drops what the set-up logged, such as the add from load(), so that only the message's own
    // effects are compared.
    log.take();
    ownerMessage(GetParam().msg, GetParam().wParam, GetParam().lParam);
    EXPECT_EQ(log.take(), GetParam().expected);
}

// The hides are requested before the owner itself handles the message.
const std::vector<std::string> hideBoth = {"showWindowAsync(owner,SW_HIDE)",
                                           "showWindowAsync(app,SW_HIDE)"};

// Each row ends with the owner's entry: the message reaches the owner's own procedure whether or
// not the application is hidden. In "owner:24,0,1" the numbers are the message, wParam and lParam;
// 24 is WM_SHOWWINDOW, and a wParam of 0 means the window is being hidden.
const OwnerCase ownerCases[] = {
    {"ActiveExplicitHide", [](Fixture& f) { f.load(); }, WM_SHOWWINDOW, 0, 0,
     hideBoth + "owner:24,0,0"},
    // The reason is not looked at: minimising the owner's owner counts as a hide.
    {"ActiveHideByMinimise", [](Fixture& f) { f.load(); }, WM_SHOWWINDOW, 0, SW_PARENTCLOSING,
     hideBoth + "owner:24,0,1"},
    {"RuntimeWithIconHides",
     [](Fixture& f) {
         // Without Loaded(), the hide is seen only because construction has already hooked the
         // owner's window.
         f.create();
         f.tray->SetIcon(&f.picture);
     },
     WM_SHOWWINDOW, 0, 0, hideBoth + "owner:24,0,0"},
    {"ShowingIsNotHiding", [](Fixture& f) { f.load(); }, WM_SHOWWINDOW, 1, 0, {"owner:24,1,0"}},
    {"OtherMessagesPassThrough", [](Fixture& f) { f.load(); }, 15, 0, 0, {"owner:15,0,0"}},
    {"InactiveLoadedDisabled",
     [](Fixture& f) { f.load(false); },
     WM_SHOWWINDOW,
     0,
     0,
     {"owner:24,0,0"}},
    {"InactiveWithoutIcon", [](Fixture& f) { f.create(); }, WM_SHOWWINDOW, 0, 0, {"owner:24,0,0"}},
    {"InactiveAfterEmptyIcon",
     [](Fixture& f) {
         // The owner stays hooked after the icon is emptied, but hiding must stop: no icon would
         // be left to bring the application back.
         f.load();
         f.tray->SetIcon(nullptr);
     },
     WM_SHOWWINDOW,
     0,
     0,
     {"owner:24,0,0"}},
    {"DesigningState",
     [](Fixture& f) {
         f.load();
         // Set after loading, so the state has to be looked at when the message arrives, not just
         // once in Loaded().
         f.tray->SetDesigning(true);
     },
     WM_SHOWWINDOW,
     0,
     0,
     {"owner:24,0,0"}},
};

INSTANTIATE_TEST_SUITE_P(TrayIcon, OwnerMessages, testing::ValuesIn(ownerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds its own objects instead of using the fixture, whose owner is made without a chosen
// result.
TEST(TrayIconOwner, AnswersWithTheOwnersOwnResult) {
    CallLog log;
    FakeWindowSystem windows{log};
    FakeNotificationArea area{log};
    // 42 is unlikely to come from anywhere but the owner's own procedure, so it shows the hook
    // passes that result back.
    FakeFormWindow owner{windows, 42};
    // Declared last so that it is destroyed first: its destructor still uses the notification area
    // and the owner's window.
    TTrayIcon tray(owner, TrayIconPlatform{windows, windows, area});
    EXPECT_EQ(windows.sendMessage(owner.handle(), WM_SHOWWINDOW, 0, 0), 42);
}

} // namespace
