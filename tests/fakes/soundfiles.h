// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sndfile.h>
#include <stdexcept>
#include <string>
#include <vector>

// Writes a sine tone of amplitude 0.5 to path with libsndfile, in format (SF_FORMAT_...), the
// same in every channel.
inline void writeTone(const std::string& path, int format, int rate, double seconds,
                      double pitch = 1000.0, int channels = 1) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples[frame * static_cast<std::size_t>(channels) +
                    static_cast<std::size_t>(channel)] =
                static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * pitch *
                                                  static_cast<double>(frame) / rate));
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
}

// Level of the component at pitch in mono samples at rate (Goertzel): the amplitude of a sine
// at that pitch, about 0 where there is none.
inline double toneLevel(const float* samples, std::size_t count, int rate, double pitch) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * pitch / rate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    return count == 0 ? 0.0 : 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
}
