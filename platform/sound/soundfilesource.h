// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/soundsource.h"

#include <memory>
#include <string_view>
#include <vector>

using SNDFILE = struct sf_private_tag;

// A sound file decoded by libsndfile as it is played (WAV in any of its encodings, and
// whatever else libsndfile reads: AIFF, FLAC, Ogg Vorbis and Opus...).
class SoundFileSource final : public SoundSource {
public:
    // Opens the sound file at path, or returns nullptr when it holds no playable sound: an empty
    // path, a file that is missing, unreadable or not a regular file (a folder, a FIFO or a
    // device is never read, so it cannot block), one cut well short of the sound its header
    // promises, one that libsndfile cannot decode or whose format no sound server takes (more
    // than 32 channels, a rate below 1 kHz or above 768 kHz), or one without a single frame.
    static std::unique_ptr<SoundFileSource> open(std::string_view path);

    ~SoundFileSource() override;
    SoundFileSource(const SoundFileSource&) = delete;
    SoundFileSource& operator=(const SoundFileSource&) = delete;

    int sampleRate() const override { return rate; }
    int channels() const override { return channelCount; }
    std::int64_t frames() const override { return frameCount; }
    std::size_t read(std::span<float> buffer) override;

private:
    SoundFileSource(int fd, SNDFILE* file, int rate, int channelCount, std::int64_t frameCount,
                    std::vector<float> firstFrames);

    int fd;
    SNDFILE* file;
    int rate;
    int channelCount;
    std::int64_t frameCount;
    std::vector<float> pending; // decoded while opening, played before the rest
    std::size_t pendingNext = 0;
};
