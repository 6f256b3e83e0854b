// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in beeps, the last resort of an alarm, must be clearly audible.
#include "platform/sound/tonesource.h"
#include "tests/fakes/soundfiles.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ToneSource, IsTwoAudibleBeepsOfAboutHalfASecond) {
    ToneSource tone;
    ASSERT_EQ(tone.channels(), 1);
    std::vector<float> samples;
    std::vector<float> chunk(777); // an odd size, so reads end between beeps and within them
    while (const std::size_t frames = tone.read(chunk))
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + static_cast<std::ptrdiff_t>(frames));
    ASSERT_EQ(static_cast<std::int64_t>(samples.size()), tone.frames());
    const double seconds = static_cast<double>(samples.size()) / tone.sampleRate();
    EXPECT_GT(seconds, 0.4);
    EXPECT_LT(seconds, 0.8);

    // Beeps are 10 ms windows carrying the tone, separated by quiet windows.
    const auto window = static_cast<std::size_t>(tone.sampleRate() / 100);
    int beeps = 0;
    bool inBeep = false;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        const bool loud = toneLevel(&samples[start], window, tone.sampleRate(), 880.0) > 0.2;
        beeps += loud && !inBeep ? 1 : 0;
        inBeep = loud;
    }
    EXPECT_EQ(beeps, 2);
    const auto peak = std::ranges::max(samples, {}, [](float s) { return std::abs(s); });
    EXPECT_LE(std::abs(peak), 1.0F);
    // Fades at both ends: a jump from or to silence would click.
    EXPECT_LT(std::abs(samples.front()), 0.01F);
    EXPECT_LT(std::abs(samples.back()), 0.01F);
}

} // namespace
