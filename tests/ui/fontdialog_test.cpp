// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/fontdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The dialog's controls, found by their names as a person finds them by their labels.
struct Controls {
    explicit Controls(QDialog& dialog)
        : face(dialog.findChild<QFontComboBox*>("faceBox")),
          style(dialog.findChild<QComboBox*>("styleBox")),
          size(dialog.findChild<QComboBox*>("sizeBox")),
          strikeOut(dialog.findChild<QCheckBox*>("strikeOutBox")),
          underline(dialog.findChild<QCheckBox*>("underlineBox")),
          colour(dialog.findChild<QComboBox*>("colourBox")),
          buttons(dialog.findChild<QDialogButtonBox*>("buttonBox")) {}
    QFontComboBox* face;
    QComboBox* style;
    QComboBox* size;
    QCheckBox* strikeOut;
    QCheckBox* underline;
    QComboBox* colour;
    QDialogButtonBox* buttons;

    void press(QDialogButtonBox::StandardButton which) const { buttons->button(which)->click(); }
};

// Runs dialog, with act working its controls once it is the modal window (polled with a
// deadline, never a fixed sleep); act must close it.
bool runDialog(FontDialog& dialog, const std::function<void(const Controls&)>& act) {
    QDeadlineTimer deadline(10000);
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (window == nullptr && !deadline.hasExpired())
            return;
        poll.stop();
        if (window == nullptr) {
            ADD_FAILURE() << "the dialog did not come up";
            return;
        }
        const Controls controls(*window);
        act(controls);
        if (window->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            window->reject();
        }
    });
    poll.start();
    return dialog.execute();
}

class FontDialogTest : public testing::Test {
protected:
    bool run(const std::function<void(const Controls&)>& act) { return runDialog(dialog, act); }

    // A face that is installed on every machine the tests run on (fonts-dejavu-core).
    static constexpr const char* InstalledFace = "DejaVu Sans";

    static void chooseBoldUnderlinedRed20(const Controls& controls) {
        const int face = controls.face->findText(InstalledFace);
        ASSERT_GE(face, 0);
        controls.face->setCurrentIndex(face);
        controls.style->setCurrentText("Bold");
        controls.size->setEditText("20");
        controls.underline->setChecked(true);
        controls.colour->setCurrentText("Red");
    }

    QWidget owner;
    FontDialog dialog{&owner};
};

TEST_F(FontDialogTest, StartsFromItsOwnFontAndBuildsNoWindowUntilRun) {
    const FontChoice& initial = dialog.font();
    EXPECT_EQ(initial.font.family(), "MS Sans Serif");
    EXPECT_EQ(initial.font.pixelSize(), 11);
    EXPECT_FALSE(initial.font.bold());
    EXPECT_FALSE(initial.font.italic());
    EXPECT_FALSE(initial.font.underline());
    EXPECT_FALSE(initial.font.strikeOut());
    EXPECT_EQ(initial.colour, QGuiApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(owner.findChild<QDialog*>(), nullptr);
}

TEST_F(FontDialogTest, FirstRunShowsItsOwnFont) {
    EXPECT_FALSE(run([](const Controls& controls) {
        EXPECT_EQ(controls.face->currentText(), "MS Sans Serif");
        EXPECT_EQ(controls.style->currentText(), "Regular");
        EXPECT_EQ(controls.size->currentText(), "8"); // 11 pixels at 96 pixels per inch
        EXPECT_FALSE(controls.strikeOut->isChecked());
        EXPECT_FALSE(controls.underline->isChecked());
        controls.press(QDialogButtonBox::Cancel);
    }));
    EXPECT_EQ(owner.findChildren<QDialog*>().size(), 1);
}

TEST_F(FontDialogTest, AcceptedChoiceIsTheFont) {
    EXPECT_TRUE(run([](const Controls& controls) {
        chooseBoldUnderlinedRed20(controls);
        controls.press(QDialogButtonBox::Ok);
    }));
    const FontChoice& chosen = dialog.font();
    EXPECT_EQ(chosen.font.family(), InstalledFace);
    EXPECT_EQ(chosen.font.pixelSize(), 27); // 20 points
    EXPECT_TRUE(chosen.font.bold());
    EXPECT_FALSE(chosen.font.italic());
    EXPECT_TRUE(chosen.font.underline());
    EXPECT_FALSE(chosen.font.strikeOut());
    EXPECT_EQ(chosen.colour, QColor(Qt::red));
}

// Accepting without a change must not drift the 11 pixels through the 8 points shown.
TEST_F(FontDialogTest, AcceptingUnchangedKeepsTheFont) {
    const FontChoice before = dialog.font();
    EXPECT_TRUE(run([](const Controls& controls) { controls.press(QDialogButtonBox::Ok); }));
    EXPECT_EQ(dialog.font().font, before.font);
    EXPECT_EQ(dialog.font().font.pixelSize(), 11);
    EXPECT_EQ(dialog.font().colour, before.colour);
}

// A desktop whose window text is none of the sixteen colours (a dark theme, say): the colour is
// offered as it is and kept when the dialog is accepted unchanged.
TEST(FontDialogColour, WindowTextOutsideTheStandardColoursIsKept) {
    const QPalette original = QGuiApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(palette);
    QWidget owner;
    FontDialog dialog(&owner);
    QGuiApplication::setPalette(original);

    EXPECT_TRUE(runDialog(dialog, [](const Controls& controls) {
        EXPECT_EQ(controls.colour->currentText(), "#123456");
        controls.press(QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(dialog.font().colour, QColor(0x12, 0x34, 0x56));
}

TEST_F(FontDialogTest, CancelChangesNothing) {
    const FontChoice before = dialog.font();
    EXPECT_FALSE(run([](const Controls& controls) {
        chooseBoldUnderlinedRed20(controls);
        controls.press(QDialogButtonBox::Cancel);
    }));
    EXPECT_EQ(dialog.font().font, before.font);
    EXPECT_EQ(dialog.font().colour, before.colour);
}

// The next run offers the last accepted choice, not the dialog's own font, and not what a
// cancelled run left in the controls.
TEST_F(FontDialogTest, NextRunShowsTheLastAcceptedChoice) {
    EXPECT_TRUE(run([](const Controls& controls) {
        chooseBoldUnderlinedRed20(controls);
        controls.press(QDialogButtonBox::Ok);
    }));
    EXPECT_FALSE(run([](const Controls& controls) {
        controls.style->setCurrentText("Italic");
        controls.size->setEditText("48");
        controls.underline->setChecked(false);
        controls.strikeOut->setChecked(true);
        controls.colour->setCurrentText("Blue");
        controls.press(QDialogButtonBox::Cancel);
    }));
    EXPECT_FALSE(run([](const Controls& controls) {
        EXPECT_EQ(controls.face->currentText(), InstalledFace);
        EXPECT_EQ(controls.style->currentText(), "Bold");
        EXPECT_EQ(controls.size->currentText(), "20");
        EXPECT_TRUE(controls.underline->isChecked());
        EXPECT_FALSE(controls.strikeOut->isChecked());
        EXPECT_EQ(controls.colour->currentText(), "Red");
        controls.press(QDialogButtonBox::Cancel);
    }));
    EXPECT_EQ(dialog.font().font.pixelSize(), 27);
    EXPECT_EQ(dialog.font().colour, QColor(Qt::red));
}

// Without a face or a size there is nothing to accept.
TEST_F(FontDialogTest, OkNeedsAFaceAndASize) {
    EXPECT_FALSE(run([](const Controls& controls) {
        QPushButton* ok = controls.buttons->button(QDialogButtonBox::Ok);
        controls.size->setEditText("");
        EXPECT_FALSE(ok->isEnabled());
        controls.size->setEditText("12");
        EXPECT_TRUE(ok->isEnabled());
        controls.face->setEditText(" ");
        EXPECT_FALSE(ok->isEnabled());
        controls.press(QDialogButtonBox::Cancel);
    }));
}

} // namespace
