// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/tonesource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int rate = 48000;
constexpr double pitch = 880.0;
constexpr double loudness = 0.5;
constexpr std::int64_t beepFrames = rate / 5;   // 200 ms
constexpr std::int64_t pauseFrames = rate / 7;  // about 140 ms between the beeps
constexpr std::int64_t rampFrames = rate / 200; // 5 ms fade at both ends, so nothing clicks
constexpr std::int64_t secondBeep = beepFrames + pauseFrames;
constexpr std::int64_t totalFrames = secondBeep + beepFrames + rate / 20; // 50 ms of tail

// Sample at a frame counted from the start of a beep, or 0 outside the beep.
float beepSample(std::int64_t frame) {
    if (frame < 0 || frame >= beepFrames)
        return 0.0F;
    const double edge = static_cast<double>(std::min(frame, beepFrames - 1 - frame));
    const double ramp =
        edge >= rampFrames ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / rampFrames);
    const double phase = 2.0 * std::numbers::pi * pitch * static_cast<double>(frame) / rate;
    return static_cast<float>(loudness * ramp * std::sin(phase));
}

} // namespace

int ToneSource::sampleRate() const {
    return rate;
}

std::int64_t ToneSource::frames() const {
    return totalFrames;
}

std::size_t ToneSource::read(std::span<float> buffer) {
    const auto count =
        std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), totalFrames - position);
    for (std::int64_t i = 0; i < count; ++i, ++position)
        buffer[static_cast<std::size_t>(i)] =
            beepSample(position) + beepSample(position - secondBeep);
    return static_cast<std::size_t>(count);
}
