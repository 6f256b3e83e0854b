// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errordisplay.h"

#include "tests/ui/modalwaiter.h"
#include "tests/ui/qstringprinter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// A message as thrown, and the text its box shows.
struct ShownMessage {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* message;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ShownMessage& row, std::ostream* out) {
    *out << row.name;
}

class ErrorBoxText : public testing::TestWithParam<ShownMessage> {};

TEST_P(ErrorBoxText, EndsWithOneFullStop) {
    QString shown;
    // Neither starting value meets the expectations below, so the test fails if no box ever shows.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Set up before showError, which blocks while its box is open.
    const auto waiter = whenModalShows<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        icon = box.icon();
        box.button(QMessageBox::Ok)->click();
    });
    MessageBoxErrorDisplay display;
    display.showError(GetParam().message);
    EXPECT_EQ(shown, QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// In the last row the text ends in a quotation mark, so the stop inside a.wav does not count and
// one is added.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxText,
    testing::Values(
        ShownMessage{"WithoutFullStop", "Out of memory", "Out of memory."},
        ShownMessage{"WithItsOwnFullStop", "The X server's XFixes extension did not answer.",
                     "The X server's XFixes extension did not answer."},
        ShownMessage{"FullStopInside", "Cannot read \"a.wav\"", "Cannot read \"a.wav\"."}),
    [](const testing::TestParamInfo<ShownMessage>& row) { return row.param.name; });

} // namespace
