// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A sound ready to be played: its format and its samples, pulled in order.
class SoundSource {
public:
    virtual ~SoundSource() = default;

    // Frames per second.
    virtual int sampleRate() const = 0;

    // Samples per frame, interleaved in what read() delivers.
    virtual int channels() const = 0;

    // Number of frames from the start to the end of the sound.
    virtual std::int64_t frames() const = 0;

    // Fills buffer from its start with the next whole frames as float samples in [-1, 1] and
    // returns how many frames it wrote; 0 once the sound has ended.
    virtual std::size_t read(std::span<float> buffer) = 0;
};
