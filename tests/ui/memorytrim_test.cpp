// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memorytrim.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Checks when MemoryTrim empties Qt's application-wide pixmap cache. Each test puts a small
// picture in the cache under its own key, lets the event loop run, and looks whether the key is
// still found. Pictures go once after construction, and again after a watched form or one of its
// dialogs is hidden.
bool cached(const QString& key) {
    QPixmap found;
    return QPixmapCache::find(key, &found);
}

void cache(const QString& key) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    QPixmapCache::insert(key, pixmap);
}

TEST(MemoryTrim, DropsCachedPicturesOnceTheLoopRuns) {
    MemoryTrim trim;
    cache(QStringLiteral("built"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(cached(QStringLiteral("built")));
}

TEST(MemoryTrim, DropsCachedPicturesAfterAWatchedFormIsHidden) {
    MemoryTrim trim;
    // Lets the trim left pending by construction run now, or it would drop the picture cached
    // below while the form is still shown.
    QCoreApplication::processEvents();
    QWidget form;
    trim.watch(form);
    form.show();
    cache(QStringLiteral("shown"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(cached(QStringLiteral("shown"))) << "a shown form keeps what it draws";
    form.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cached(QStringLiteral("shown")));
}

// The dialogs a form builds when they are first wanted: the open-picture dialog among them.
TEST(MemoryTrim, DropsCachedPicturesAfterADialogOfAWatchedFormIsHidden) {
    MemoryTrim trim;
    QCoreApplication::processEvents();
    QWidget form;
    trim.watch(form);
    form.show();
    // Only the parent form is passed to watch; the dialog is made afterwards and never registered
    // itself.
    QWidget dialog(&form, Qt::Dialog);
    dialog.show();
    cache(QStringLiteral("dialog"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(cached(QStringLiteral("dialog")));
    dialog.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cached(QStringLiteral("dialog")));
}

} // namespace
