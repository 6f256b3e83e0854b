// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/tabout.h"

#include "tests/ui/qstringprinter.h"

#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

class AboutBox : public testing::Test {
protected:
    // As its first showing builds it: its controls wait for that.
    AboutBox() { about.ensurePolished(); }

    void openBox() {
        about.open();
        about.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    }
    QFrame& panel() { return *about.findChild<QFrame*>("Panel1"); }
    QPushButton& ok() { return *about.findChild<QPushButton*>("BitBtn1"); }

    TAbout about;
};

TEST_F(AboutBox, EnterClosesItAndItShowsTheSameWhenOpenedAgain) {
    openBox();
    QTest::keyClick(about.focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !about.isVisible(); }, 5000));
    EXPECT_EQ(about.result(), QDialog::Accepted);
    openBox();
    EXPECT_EQ(about.findChild<QLabel*>("Label2")->text(), "Orvelle Software, Inc");
    QTest::mouseClick(&ok(), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBox, EscapeDoesNotCloseItButTheCloseBoxDoes) {
    openBox();
    QTest::keyClick(about.focusWidget(), Qt::Key_Escape);
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(about.isVisible());
    about.close();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBox, LayoutMatchesTheForm) {
    EXPECT_EQ(about.objectName(), "About");
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.pos(), QPoint(268, 155));
    EXPECT_EQ(about.size(), QSize(344, 277));
    EXPECT_EQ(panel().geometry(), QRect(5, 5, 336, 231));
    EXPECT_EQ(ok().geometry(), QRect(134, 245, 75, 25));
    EXPECT_EQ(ok().text(), "OK");
    EXPECT_TRUE(ok().isDefault());
    EXPECT_FALSE(ok().icon().isNull());
    // The button is centred on the window, below the panel.
    EXPECT_LE(std::abs(ok().geometry().center().x() * 2 + 1 - about.width()), 1);
}

// Framed as a form, not as a dialog: window managers drop the minimise and maximise buttons of a
// dialog whatever its hints say.
TEST_F(AboutBox, HasTheFrameOfAFormWithSystemMenuMinimiseAndMaximise) {
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_EQ(about.windowType(), Qt::Window);
    for (const Qt::WindowType hint :
         {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags.testFlag(hint)) << std::hex << hint;
    // Sizeable: nothing holds it at its laid-out size.
    about.show();
    about.resize(about.width() + 40, about.height() + 30);
    EXPECT_EQ(about.size(), QSize(384, 307));
    about.resize(200, 150);
    EXPECT_EQ(about.size(), QSize(200, 150));
}

// The two bevels: a lowered outer line (dark above and left, light below and right) and a
// raised inner one (the other way round).
TEST_F(AboutBox, PanelHasALoweredOuterAndARaisedInnerBevel) {
    const QImage image = panel().grab().toImage();
    const QPalette palette = panel().palette();
    const QRgb dark = palette.color(QPalette::Dark).rgb();
    const QRgb light = palette.color(QPalette::Light).rgb();
    const int x = image.width() / 2;
    const int y = image.height() / 2;
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    EXPECT_EQ(image.pixel(x, 0), dark);
    EXPECT_EQ(image.pixel(0, y), dark);
    EXPECT_EQ(image.pixel(x, 1), light);
    EXPECT_EQ(image.pixel(1, y), light);
    EXPECT_EQ(image.pixel(x, bottom), light);
    EXPECT_EQ(image.pixel(right, y), light);
    EXPECT_EQ(image.pixel(x, bottom - 1), dark);
    EXPECT_EQ(image.pixel(right - 1, y), dark);
}

struct LabelCase {
    const char* name;
    const char* text;      // as laid out
    int top;               // within the panel
    int pixelHeight;       // character height of its font
    const char* otherText; // a text of another width, or none
    friend void PrintTo(const LabelCase& row, std::ostream* out) { *out << row.name; }
};

class AboutLabel : public AboutBox, public testing::WithParamInterface<LabelCase> {
protected:
    QLabel& label() { return *about.findChild<QLabel*>(GetParam().name); }

    // The left and right ends of the text as drawn, in panel coordinates.
    std::optional<std::pair<int, int>> inkSpan() {
        const QImage image = label().grab().toImage();
        const QColor background = label().palette().color(label().backgroundRole());
        std::optional<std::pair<int, int>> span;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < qGray(background.rgb()) - 64) {
                    const int at = label().x() + x;
                    span = span ? std::pair{std::min(span->first, at), std::max(span->second, at)}
                                : std::pair{at, at};
                }
        return span;
    }
    void expectCentredOnThePanel() {
        const auto span = inkSpan();
        ASSERT_TRUE(span.has_value()) << "nothing drawn";
        // The text's box, trailing blanks included, is centred on x = 168; the ink then lies
        // half a trailing blank to the left of it.
        const QString text = label().text();
        const QFontMetrics metrics = label().fontMetrics();
        const double blanks =
            metrics.horizontalAdvance(text) -
            metrics.horizontalAdvance(QString(text).remove(QRegularExpression(" +$")));
        EXPECT_NEAR((span->first + span->second + 1) / 2.0, 168.0 - blanks / 2, 1.5)
            << span->first << ".." << span->second;
    }
};

TEST_P(AboutLabel, SitsAtItsTopWithItsFontAndIsCentredOnThePanel) {
    EXPECT_EQ(label().text(), GetParam().text);
    EXPECT_EQ(label().y(), GetParam().top);
    EXPECT_EQ(label().parentWidget(), &panel());
    const QFontInfo font(label().font());
    EXPECT_EQ(font.pixelSize(), GetParam().pixelHeight);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.family() == "Liberation Sans" || font.family() == "DejaVu Sans")
        << font.family().toStdString();
    EXPECT_GE(label().height(), label().fontMetrics().height()); // nothing cut off below
    expectCentredOnThePanel();
    if (GetParam().otherText) {
        label().setText(GetParam().otherText);
        expectCentredOnThePanel();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, AboutLabel,
    testing::Values(
        // The trailing blank is part of the centred text.
        LabelCase{"Label1", "Programmed for ", 5, 20, nullptr},
        LabelCase{"Label2", "Orvelle Software, Inc", 35, 33, nullptr},
        // A short text and a wide one: the centre must not depend on the width.
        LabelCase{"Label3", "By", 80, 20, "A much wider line of credits"},
        LabelCase{"Label4", "Quarrit Software", 115, 25, "Q"},
        // Label5 keeps the window's font.
        LabelCase{"Label5", "www.quarrit.example", 155, 11, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
