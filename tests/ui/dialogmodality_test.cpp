// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs under the program's application object: whatever runs modally waits on the program's
// forms alone, never on a window of no form such as the notification area's icon; the standard
// error display belongs to the dialog in front or to the main form; terminating the program
// closes every running dialog as cancelled.
#include "platform/application.h"
#include "platform/errordisplay.h"
#include "tests/ui/modalwaiter.h"

#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Follows whether a window is blocked by a modal one, from the events Qt sends it.
class BlockedState : public QObject {
public:
    explicit BlockedState(QWidget& window) { window.installEventFilter(this); }
    bool blocked = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked)
            blocked = true;
        else if (event->type() == QEvent::WindowUnblocked)
            blocked = false;
        return false;
    }
};

// The main form, a window of no form standing for the notification area's icon, and what the
// dialog that ran saw of them.
struct Desktop {
    QWidget form;
    QWidget icon;
    BlockedState formState{form};
    BlockedState iconState{icon};
    MessageBoxErrorDisplay errorDisplay;
    bool ran = false;
    bool formBlocked = false;
    bool iconBlocked = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* owner = nullptr;

    Desktop() {
        errorDisplay.setMainForm(&form);
        icon.show();
    }
    // Notes what the window running now sees, and closes it.
    void look(QDialog& running) {
        ran = true;
        formBlocked = formState.blocked;
        iconBlocked = iconState.blocked;
        modality = running.windowHandle()->modality();
        owner = running.parentWidget();
        running.reject();
    }
};

struct ModalCase {
    const char* name;
    bool formShown;
    // Runs something modally, with look() called on what runs.
    std::function<void(Desktop&)> run;
};

void PrintTo(const ModalCase& row, std::ostream* out) {
    *out << row.name;
}

class WhileADialogRuns : public testing::TestWithParam<ModalCase> {};

TEST_P(WhileADialogRuns, TheFormsWaitAndTheIconDoesNot) {
    Desktop desktop;
    if (GetParam().formShown)
        desktop.form.show();
    else
        desktop.form.winId(); // made and hidden, as the clock window in the notification area
    GetParam().run(desktop);
    ASSERT_TRUE(desktop.ran);
    EXPECT_EQ(desktop.modality, Qt::WindowModal);
    EXPECT_TRUE(desktop.formBlocked);
    EXPECT_FALSE(desktop.iconBlocked);
    EXPECT_FALSE(desktop.formState.blocked) << "still blocked once the dialog closed";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, WhileADialogRuns,
    testing::Values(
        // A form's dialog, run as every one of the program is.
        ModalCase{"FormDialog", true,
                  [](Desktop& desktop) {
                      QDialog dialog(&desktop.form);
                      auto waiter = whenModalShows<QDialog>([&](QDialog& d) { desktop.look(d); });
                      dialog.exec();
                  }},
        // Qt's own message boxes, such as a file dialog's "File not found".
        ModalCase{"QtMessageBox", true,
                  [](Desktop& desktop) {
                      auto waiter =
                          whenModalShows<QMessageBox>([&](QMessageBox& d) { desktop.look(d); });
                      QMessageBox::warning(&desktop.form, "Open", "File not found.");
                  }},
        // Raised by a tick with no form on the screen: it belongs to the hidden main form.
        ModalCase{"ErrorBoxWithTheMainFormHidden", false,
                  [](Desktop& desktop) {
                      auto waiter = whenModalShows<QMessageBox>([&](QMessageBox& d) {
                          desktop.look(d);
                          EXPECT_EQ(desktop.owner, &desktop.form);
                      });
                      desktop.errorDisplay.showError("The alarm could not be heard");
                  }},
        // Raised in a dialog, the box comes over it.
        ModalCase{"ErrorBoxOverADialog", true,
                  [](Desktop& desktop) {
                      QDialog dialog(&desktop.form);
                      auto waiter = whenModalShows<QDialog>([&](QDialog&) {
                          auto boxWaiter = whenModalShows<QMessageBox>([&](QMessageBox& box) {
                              desktop.look(box);
                              EXPECT_EQ(desktop.owner, &dialog);
                          });
                          desktop.errorDisplay.showError("Cannot set the alarm");
                          dialog.reject();
                      });
                      dialog.exec();
                  }}),
    [](const testing::TestParamInfo<ModalCase>& info) { return info.param.name; });

TEST(ErrorDisplay, ShowsTheMessageWithAFullStopUnderTheApplicationsTitle) {
    MessageBoxErrorDisplay display;
    QString title;
    QString text;
    auto waiter = whenModalShows<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        box.accept();
    });
    display.showError("Cannot open file /tmp/x.bmp");
    EXPECT_EQ(title, QApplication::applicationName());
    EXPECT_EQ(text, "Cannot open file /tmp/x.bmp.");
}

// Exit with dialogs open one over the other: each closes as cancelled, the innermost first, each
// exec() returns to its caller, and the event loop ends.
TEST(Terminate, ClosesEveryRunningDialogInnermostFirstAndEndsTheLoop) {
    QWidget form;
    form.show();
    QDialog outer(&form);
    QDialog inner(&outer);
    std::vector<std::string> closed;
    QObject::connect(&outer, &QDialog::finished,
                     [&](int result) { closed.push_back("outer " + std::to_string(result)); });
    QObject::connect(&inner, &QDialog::finished,
                     [&](int result) { closed.push_back("inner " + std::to_string(result)); });
    std::vector<std::string> returned;
    auto outerWaiter = whenModalShows<QDialog>([&](QDialog&) {
        auto innerWaiter = whenModalShows<QDialog>([&](QDialog& running) {
            EXPECT_EQ(&running, &inner);
            TApplication::terminate();
        });
        inner.exec();
        returned.emplace_back("inner");
    });
    QTimer::singleShot(0, &form, [&] {
        outer.exec();
        returned.emplace_back("outer");
    });
    QTimer watchdog;
    watchdog.callOnTimeout([] { QCoreApplication::exit(1); });
    watchdog.start(10'000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(closed, (std::vector<std::string>{"inner 0", "outer 0"}));
    EXPECT_EQ(returned, (std::vector<std::string>{"inner", "outer"}));
}

} // namespace
