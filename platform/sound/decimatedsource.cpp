// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/decimatedsource.h"

#include <algorithm>
#include <pulse/sample.h>

// Averages groups of factor frames, channel by channel, as the caller pulls them, and wraps only
// sources whose rate exceeds PA_RATE_MAX, so that others pass through as they are.
DecimatedSource::DecimatedSource(std::unique_ptr<SoundSource> source, int factor)
    : source(std::move(source)), factor(factor) {}

std::size_t DecimatedSource::read(std::span<float> buffer) {
    const auto channels = static_cast<std::size_t>(source->channels());
    const auto step = static_cast<std::size_t>(factor);
    const std::size_t wanted = buffer.size() / channels * step;
    input.resize(wanted * channels);
    // A source may hand over less than asked before its end; a group must not be cut short.
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t more = source->read(std::span(input).subspan(got * channels));
        if (more == 0)
            break;
        got += more;
    }
    // Rounds up so that a short last group still gives a frame, as frames() counts it: with step
    // 2, 5 input frames give 3, the last from one frame alone.
    const std::size_t frames = (got + step - 1) / step;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::size_t first = frame * step;
        const std::size_t count = std::min(step, got - first);
        for (std::size_t channel = 0; channel < channels; ++channel) {
            float sum = 0.0F;
            for (std::size_t k = 0; k < count; ++k)
                sum += input[(first + k) * channels + channel];
            // Dividing by count, not step, keeps a short last group at its full level.
            buffer[frame * channels + channel] = sum / static_cast<float>(count);
        }
    }
    return frames;
}

std::unique_ptr<SoundSource> withinServerRate(std::unique_ptr<SoundSource> source) {
    const auto rate = static_cast<unsigned>(source->sampleRate());
    if (rate <= PA_RATE_MAX)
        return source;
    // Rounds up to keep the new rate within PA_RATE_MAX: one hertz above it already gives factor
    // 2.
    const auto factor = static_cast<int>((rate + PA_RATE_MAX - 1) / PA_RATE_MAX);
    return std::make_unique<DecimatedSource>(std::move(source), factor);
}
