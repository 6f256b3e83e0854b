// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Acts on a modal window of type W once it is up, while the test blocks in the modal loop that
// shows it. Polls the modal stack until a deadline; if nothing came up by then, the test fails
// and whatever modal window there is gets closed so that the test cannot hang. Polling stops
// when the returned timer goes, so a waiter never outlives its test.
template <typename W>
[[nodiscard]] std::unique_ptr<QTimer> whenModalShows(std::function<void(W&)> action) {
    auto poll = std::make_unique<QTimer>();
    QTimer* timer = poll.get();
    const QDeadlineTimer deadline(10'000);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, action] {
        W* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (window && window->isVisible()) {
            timer->stop();
            action(*window);
        } else if (deadline.hasExpired()) {
            timer->stop();
            ADD_FAILURE() << "no modal " << W::staticMetaObject.className() << " came up";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        }
    });
    timer->start(10);
    return poll;
}
