// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

// The calls that a group of fakes received, in the order they came, one short text each.
class CallLog {
public:
    void add(std::string call) { calls.push_back(std::move(call)); }

    // The calls so far; the log starts again empty.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

private:
    std::vector<std::string> calls;
};
