// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/errordisplay.h"

#include <string>
#include <vector>

// Records the errors the program would have shown.
class RecordingErrorDisplay : public ErrorDisplay {
public:
    void showError(std::string_view message) noexcept override { messages.emplace_back(message); }
    std::vector<std::string> messages;
};
