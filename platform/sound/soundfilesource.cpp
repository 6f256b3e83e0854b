// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/soundfilesource.h"

#include "platform/sound/cutshort.h"

#include <algorithm>
#include <fcntl.h>
#include <pulse/sample.h>
#include <sndfile.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The rates sound servers play, the usual ones and the studio ones. Outside them a file is
// broken, or its sound would last hours (a few hundred frames at 1 Hz) or not be heard at all.
constexpr int lowestRate = 1000;
constexpr int highestRate = 768000;

// Opens path for reading only if it is a regular file. O_NONBLOCK keeps the open of a FIFO
// without a writer (or of a slow device) from hanging the alarm; such files are then refused.
int openRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A file whose header opens may still fail on its first frames (a broken Ogg page, a cut
// header chunk), so a few are decoded before it is accepted. Not every codec can seek back
// (GSM 6.10 cannot), so they are kept and played first.
std::vector<float> decodeFirstFrames(SNDFILE* file, int channels) {
    constexpr sf_count_t probeFrames = 1024;
    std::vector<float> samples(static_cast<std::size_t>(probeFrames * channels));
    const sf_count_t frames = sf_readf_float(file, samples.data(), probeFrames);
    samples.resize(frames > 0 ? static_cast<std::size_t>(frames * channels) : 0);
    return samples;
}

} // namespace

std::unique_ptr<SoundFileSource> SoundFileSource::open(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return nullptr;
    const int fd = openRegularFile(std::string(path));
    if (fd < 0)
        return nullptr;
    if (soundDataCutShort(fd)) {
        ::close(fd);
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    const bool playable = file != nullptr && info.channels >= 1 &&
                          static_cast<unsigned>(info.channels) <= PA_CHANNELS_MAX &&
                          info.samplerate >= lowestRate && info.samplerate <= highestRate &&
                          info.frames > 0;
    std::vector<float> firstFrames;
    if (playable)
        firstFrames = decodeFirstFrames(file, info.channels);
    if (firstFrames.empty()) {
        if (file != nullptr)
            sf_close(file);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SoundFileSource>(new SoundFileSource(
        fd, file, info.samplerate, info.channels, info.frames, std::move(firstFrames)));
}

SoundFileSource::SoundFileSource(int fd, SNDFILE* file, int rate, int channelCount,
                                 std::int64_t frameCount, std::vector<float> firstFrames)
    : fd(fd), file(file), rate(rate), channelCount(channelCount), frameCount(frameCount),
      pending(std::move(firstFrames)) {}

SoundFileSource::~SoundFileSource() {
    sf_close(file);
    ::close(fd);
}

std::size_t SoundFileSource::read(std::span<float> buffer) {
    const auto channels = static_cast<std::size_t>(channelCount);
    if (pendingNext < pending.size()) {
        const std::size_t samples =
            std::min(pending.size() - pendingNext, buffer.size() / channels * channels);
        std::copy_n(pending.begin() + static_cast<std::ptrdiff_t>(pendingNext), samples,
                    buffer.begin());
        pendingNext += samples;
        return samples / channels;
    }
    const auto frames = static_cast<sf_count_t>(buffer.size() / channels);
    if (frames == 0)
        return 0;
    const sf_count_t got = sf_readf_float(file, buffer.data(), frames);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}
