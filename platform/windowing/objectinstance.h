// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/message.h"

#include <memory>

// Binds an object's message method to a window procedure: for each message the procedure builds
// a record with the result preset to 0, calls the method with it and answers the record's
// result. Destroying the instance frees the binding; a copy of the procedure still held
// somewhere then answers 0 without reaching the object.
class ObjectInstance {
public:
    explicit ObjectInstance(WindowMethod method);
    ObjectInstance(const ObjectInstance&) = delete;
    ObjectInstance& operator=(const ObjectInstance&) = delete;

    WindowProc procedure() const;

private:
    std::shared_ptr<WindowMethod> method;
};
