// SPDX-License-Identifier: GPL-3.0-or-later
// The file-open dialog component offscreen: Qt's own chooser, built on its first run, whose name
// field completes only while it runs, and which offers the accepted file again.
#include "platform/fileopendialog.h"
#include "tests/ui/modalwaiter.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ChooserKind {
    const char* name;
    QFileDialog::FileMode mode;
};

void PrintTo(const ChooserKind& row, std::ostream* out) {
    *out << row.name;
}

class FileOpenDialogTest : public testing::TestWithParam<ChooserKind> {
protected:
    FileOpenDialogTest() {
        EXPECT_TRUE(folder.isValid());
        file = folder.filePath("bell.wav");
        QFile created(file);
        EXPECT_TRUE(created.open(QIODevice::WriteOnly));
    }

    static QLineEdit& nameField(QFileDialog& chooser) {
        return *chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }

    // Types name into the running chooser and presses Open.
    static void typeAndOpen(QFileDialog& chooser, const QString& name) {
        nameField(chooser).setText(name);
        chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    }

    QWidget owner;
    FileOpenDialog dialog{&owner, {"Open Wav File", "Wav Files (*.wav)", "wav", GetParam().mode}};
    QTemporaryDir folder;
    QString file;
};

// The completer lists a folder once it has been read, which can be after the chooser closed: its
// list would pop up alone on the desktop and take the next click.
TEST_P(FileOpenDialogTest, TheNameFieldCompletesOnlyWhileTheChooserRuns) {
    QFileDialog* running = nullptr;
    bool completing = false;
    auto waiter = whenModalShows<QFileDialog>([&](QFileDialog& chooser) {
        running = &chooser;
        completing = nameField(chooser).completer() != nullptr;
        typeAndOpen(chooser, file);
    });
    ASSERT_TRUE(dialog.execute());
    EXPECT_TRUE(completing);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(nameField(*running).completer(), nullptr);
    EXPECT_EQ(running->objectName(), "OpenDialog1");
    EXPECT_EQ(running->parentWidget(), &owner);
}

TEST_P(FileOpenDialogTest, OffersTheAcceptedFileAgainAndACancelKeepsIt) {
    EXPECT_EQ(dialog.fileName(), "");
    auto accept =
        whenModalShows<QFileDialog>([&](QFileDialog& chooser) { typeAndOpen(chooser, file); });
    ASSERT_TRUE(dialog.execute());
    EXPECT_EQ(dialog.fileName(), file);
    QStringList offered;
    auto cancel = whenModalShows<QFileDialog>([&](QFileDialog& chooser) {
        offered = chooser.selectedFiles();
        chooser.reject();
    });
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(offered, QStringList{file});
    EXPECT_EQ(dialog.fileName(), file);
    EXPECT_EQ(owner.findChildren<QFileDialog*>().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Choosers, FileOpenDialogTest,
                         testing::Values(
                             // Open Picture: any name typed is taken.
                             ChooserKind{"AnyFile", QFileDialog::AnyFile},
                             // Open Wav File: only a file that is there.
                             ChooserKind{"ExistingFile", QFileDialog::ExistingFile}),
                         [](const testing::TestParamInfo<ChooserKind>& info) {
                             return info.param.name;
                         });

} // namespace
