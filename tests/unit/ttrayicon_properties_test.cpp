// SPDX-License-Identifier: GPL-3.0-or-later
// Property writes against the calls they send to the notification area.
#include "tests/unit/trayiconfixture.h"

#include <cstring>

namespace {

using Fixture = TrayIconFixture;
using Open = TTrayIconOpenAppOn;

const std::string storedModify = "NIM_MODIFY 'Right-click for options.'";

class PropertyWrites : public TrayIconFixture, public testing::WithParamInterface<TrayIconCase> {};

TEST_P(PropertyWrites, SendExactlyTheseCalls) {
    GetParam().arrange(*this);
    log.take();
    GetParam().act(*this);
    EXPECT_EQ(log.take(), GetParam().expected);
}

const TrayIconCase propertyCases[] = {
    // A run-time icon with no hint still goes up, with an empty tip.
    {"EmptyHintAddsWithEmptyTip",
     [](Fixture& f) { f.create(); },
     [](Fixture& f) { f.tray->SetIcon(&f.picture); },
     {"NIM_ADD ''"}},
    // The same value must not flicker the icon or reach the area at all.
    {"SameEnabledSendsNothing",
     [](Fixture& f) { f.load(); },
     [](Fixture& f) { f.tray->SetEnabled(true); },
     {}},
    {"SameHintSendsNothing",
     [](Fixture& f) { f.load(); },
     [](Fixture& f) { f.tray->SetHint(Fixture::storedHint); },
     {}},
    {"OpenAppOnSendsNothing",
     [](Fixture& f) { f.load(); },
     [](Fixture& f) {
         f.tray->SetOpenAppOn(Open::ooDblClick);
         f.tray->SetOpenAppOn(Open::ooNone);
     },
     {}},
    {"MenuAndEventsSendNothing",
     [](Fixture& f) { f.load(); },
     [](Fixture& f) {
         f.tray->SetPopupMenu(&f.menu);
         f.logEvents();
     },
     {}},
    // Writing the icon always refreshes it, even with the image it already shows.
    {"IdenticalIconWhileShownModifies",
     [](Fixture& f) { f.load(); },
     [](Fixture& f) { f.tray->SetIcon(&f.picture); },
     {storedModify}},
    {"NewHintWhileShownModifies",
     [](Fixture& f) { f.load(); },
     [](Fixture& f) { f.tray->SetHint("Alarm at 7:05 AM"); },
     {"NIM_MODIFY 'Alarm at 7:05 AM'"}},
    {"NewHintWhileActiveNotShownAdds",
     [](Fixture& f) { f.activeNotShown(); },
     [](Fixture& f) { f.tray->SetHint("Alarm at 7:05 AM"); },
     {"NIM_ADD 'Alarm at 7:05 AM'"}},
    // Inactive (no image yet): only a delete, which is how a stored hint is read.
    {"NewHintWhileInactiveDeletes",
     [](Fixture& f) { f.create(); },
     [](Fixture& f) { f.tray->SetHint("Alarm at 7:05 AM"); },
     {"NIM_DELETE 'Alarm at 7:05 AM'"}},
    {"StoredHintThenImageInPlaceOnlyDeletes",
     [](Fixture& f) { f.create(); },
     [](Fixture& f) {
         f.tray->SetHint(Fixture::storedHint);
         f.tray->Icon().assign(&f.picture);
     },
     {"NIM_DELETE 'Right-click for options.'"}},
    {"EmptyIconWhileShownDeletes",
     [](Fixture& f) { f.load(); },
     [](Fixture& f) { f.tray->SetIcon(nullptr); },
     {"NIM_DELETE 'Right-click for options.'"}},
    // After the empty icon the component is not shown: a new image adds rather than modifies.
    {"ImageAfterEmptyIconAddsAgain",
     [](Fixture& f) {
         f.load();
         f.tray->SetIcon(nullptr);
     },
     [](Fixture& f) { f.tray->SetIcon(&f.picture); },
     {"NIM_ADD 'Right-click for options.'"}},
    {"DisabledThenEnabledDeletesThenAdds",
     [](Fixture& f) { f.load(); },
     [](Fixture& f) {
         f.tray->SetEnabled(false);
         f.tray->SetEnabled(true);
     },
     {"NIM_DELETE 'Right-click for options.'", "NIM_ADD 'Right-click for options.'"}},
    // Loaded while disabled: inactive for good, so enabling it later shows nothing.
    {"LoadedDisabledThenEnabledOnlyDeletes",
     [](Fixture& f) { f.load(false); },
     [](Fixture& f) { f.tray->SetEnabled(true); },
     {"NIM_DELETE 'Right-click for options.'"}},
    // A component made at run time is never told Loaded(), and shows its icon as soon as it
    // gets one.
    {"RuntimeIconAddsAtOnce",
     [](Fixture& f) {
         f.create();
         f.tray->SetHint("Tip");
     },
     [](Fixture& f) { f.tray->SetIcon(&f.picture); },
     {"NIM_ADD 'Tip'"}},
};

INSTANTIATE_TEST_SUITE_P(TrayIcon, PropertyWrites, testing::ValuesIn(propertyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayIconFixture, RecordIsFilledForTheMessageWindowAndTheCurrentIcon) {
    load();
    tray->SetIcon(nullptr);
    ASSERT_EQ(area.records.size(),
              3u); // the stored hint's delete, the add, the empty icon's delete
    const NotifyIconData& added = area.records[1];
    EXPECT_EQ(added.cbSize, 88u);
    EXPECT_EQ(added.hWnd, windows.lastAllocated());
    EXPECT_EQ(added.uID, 0u);
    EXPECT_EQ(added.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    EXPECT_EQ(added.uCallbackMessage, 1025u);
    EXPECT_EQ(added.hIcon, picture.handle());
    EXPECT_NE(added.hIcon, 0u);
    EXPECT_EQ(area.records[2].hIcon, 0u);
}

struct TipCase {
    const char* name;
    QString hint;
    std::string tip;
};

// Names the row in test output instead of dumping its bytes.
inline void PrintTo(const TipCase& row, std::ostream* out) {
    *out << row.name;
}

class LongHints : public TrayIconFixture, public testing::WithParamInterface<TipCase> {};

TEST_P(LongHints, TipIsCutAndTerminatedInsideItsField) {
    activeNotShown();
    tray->SetHint(GetParam().hint);
    ASSERT_EQ(area.records.size(), 1u);
    const auto& tip = area.records.back().szTip;
    EXPECT_EQ(tip.back(), '\0');
    EXPECT_EQ(std::string(tip.data()), GetParam().tip);
    EXPECT_EQ(tray->Hint(), GetParam().hint);
}

const TipCase tipCases[] = {
    // 63 characters and the zero fill the field exactly.
    {"SixtyThreeKept", QString(63, 'a'), std::string(63, 'a')},
    {"SixtyFourCutTo63", QString(64, 'b'), std::string(63, 'b')},
    {"VeryLongCutTo63", QString(500, 'c'), std::string(63, 'c')},
    // A two-byte character that would straddle the limit goes whole, not half.
    {"SplitCharacterLeftOut", QString(62, 'd') + QChar(0xE9), std::string(62, 'd')},
    {"WholeCharacterAtTheEndKept", QString(61, 'e') + QChar(0xE9),
     std::string(61, 'e') + "\xC3\xA9"},
};

INSTANTIATE_TEST_SUITE_P(TrayIcon, LongHints, testing::ValuesIn(tipCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
