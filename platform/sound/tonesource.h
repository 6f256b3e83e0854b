// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/soundsource.h"

// The sound of last resort, built into the program: two short beeps, about 0.6 s in all, so
// that an alarm still sounds where no sound file can be played.
class ToneSource final : public SoundSource {
public:
    int sampleRate() const override;
    int channels() const override { return 1; }
    std::int64_t frames() const override;
    std::size_t read(std::span<float> buffer) override;

private:
    std::int64_t position = 0;
};
