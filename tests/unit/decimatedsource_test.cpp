// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds at rates above what the sound server takes are brought down to it, keeping their sound.
#include "platform/sound/decimatedsource.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <pulse/sample.h>

namespace {

// A stereo sound whose left samples count the frames and whose right ones are their negatives,
// handed out at most three frames at a time, as a decoder may before its end.
class CountingSource final : public SoundSource {
public:
    CountingSource(int rate, std::int64_t frameCount) : rate(rate), frameCount(frameCount) {}
    int sampleRate() const override { return rate; }
    int channels() const override { return 2; }
    std::int64_t frames() const override { return frameCount; }
    std::size_t read(std::span<float> buffer) override {
        const auto count = std::min<std::int64_t>(
            {static_cast<std::int64_t>(buffer.size() / 2), 3, frameCount - next});
        for (std::int64_t i = 0; i < count; ++i, ++next) {
            buffer[static_cast<std::size_t>(2 * i)] = static_cast<float>(next);
            buffer[static_cast<std::size_t>(2 * i + 1)] = -static_cast<float>(next);
        }
        return static_cast<std::size_t>(count);
    }

private:
    int rate;
    std::int64_t frameCount;
    std::int64_t next = 0;
};

TEST(DecimatedSource, EachPairOfFramesBecomesTheirMeanAndAnOddLastFrameStaysItself) {
    DecimatedSource halved(std::make_unique<CountingSource>(768000, 7), 2);
    EXPECT_EQ(halved.sampleRate(), 384000);
    EXPECT_EQ(halved.channels(), 2);
    EXPECT_EQ(halved.frames(), 4);
    std::vector<float> samples;
    std::vector<float> chunk(10); // five frames asked at a time: ten from the source
    while (const std::size_t frames = halved.read(chunk))
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + static_cast<std::ptrdiff_t>(2 * frames));
    EXPECT_EQ(samples, (std::vector<float>{0.5F, -0.5F, 2.5F, -2.5F, 4.5F, -4.5F, 6, -6}));
}

TEST(DecimatedSource, OnlyRatesAboveTheServersAreDecimated) {
    constexpr int serverMax = static_cast<int>(PA_RATE_MAX);
    EXPECT_EQ(withinServerRate(std::make_unique<CountingSource>(2 * serverMax, 1))->sampleRate(),
              serverMax);
    // Rates the server takes go through as they are.
    auto highest = std::make_unique<CountingSource>(serverMax, 1);
    const SoundSource* const highestSource = highest.get();
    EXPECT_EQ(withinServerRate(std::move(highest)).get(), highestSource);
}

} // namespace
