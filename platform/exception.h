// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// The program's one kind of error. Anything that escapes an event handler is caught by the
// guard the handler runs in (platform/guardedhandler.h) and shown by the standard error display;
// nothing else catches it.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};
