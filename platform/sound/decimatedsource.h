// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/soundsource.h"

#include <memory>
#include <vector>

// A sound at a higher rate than the sound server takes, played at a factor of its rate: each
// factor frames become one, their mean. A crude low-pass, but what it loses lies far above
// hearing at such rates.
class DecimatedSource final : public SoundSource {
public:
    DecimatedSource(std::unique_ptr<SoundSource> source, int factor);

    int sampleRate() const override { return source->sampleRate() / factor; }
    int channels() const override { return source->channels(); }
    std::int64_t frames() const override { return (source->frames() + factor - 1) / factor; }
    std::size_t read(std::span<float> buffer) override;

private:
    std::unique_ptr<SoundSource> source;
    int factor;
    std::vector<float> input;
};

// source itself when the sound server takes its rate, else source decimated to within it.
std::unique_ptr<SoundSource> withinServerRate(std::unique_ptr<SoundSource> source);
