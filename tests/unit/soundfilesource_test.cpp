// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files in the encodings users pick decode to the sound that was written.
#include "platform/sound/soundfilesource.h"

#include "tests/fakes/scratchfolder.h"
#include "tests/fakes/soundfiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

struct EncodingRow {
    const char* name;
    int format;
    int rate;
    int channels;
    double frameSlack; // lossy codecs pad or trim a little, in frames
};

void PrintTo(const EncodingRow& row, std::ostream* out) {
    *out << row.name;
}

class SoundFileEncodings : public testing::TestWithParam<EncodingRow> {};

TEST_P(SoundFileEncodings, DecodeToTheWrittenTone) {
    const EncodingRow& row = GetParam();
    ScratchFolder folder;
    const auto path = folder / "tone";
    const double seconds = 0.25;
    writeTone(path, row.format, row.rate, seconds, 1000.0, row.channels);

    const auto source = SoundFileSource::open(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sampleRate(), row.rate);
    EXPECT_EQ(source->channels(), row.channels);

    std::vector<float> samples;
    std::vector<float> chunk(1000 * static_cast<std::size_t>(row.channels));
    while (const std::size_t frames = source->read(chunk))
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + static_cast<std::ptrdiff_t>(frames) * row.channels);
    const auto written = static_cast<double>(std::lround(seconds * row.rate));
    const auto decoded = static_cast<double>(samples.size()) / row.channels;
    EXPECT_NEAR(decoded, written, row.frameSlack);
    EXPECT_EQ(source->frames(), static_cast<std::int64_t>(decoded));

    // The first channel, taken from the middle where no codec is still settling.
    std::vector<float> middle;
    for (auto frame = static_cast<std::size_t>(decoded / 4); frame < decoded * 3 / 4; ++frame)
        middle.push_back(samples[frame * static_cast<std::size_t>(row.channels)]);
    EXPECT_NEAR(toneLevel(middle.data(), middle.size(), row.rate, 1000.0), 0.5, 0.08);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SoundFileEncodings,
    testing::Values(
        // The wave encodings found in the wild, from old 8-bit system sounds to float exports.
        EncodingRow{"Pcm8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 22050, 1, 0},
        EncodingRow{"Pcm16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0},
        EncodingRow{"Pcm24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 1, 0},
        EncodingRow{"Pcm32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 48000, 1, 0},
        EncodingRow{"Float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2, 0},
        EncodingRow{"Double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 96000, 1, 0},
        EncodingRow{"Extensible", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 48000, 6, 0},
        EncodingRow{"ImaAdpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1, 1024},
        EncodingRow{"MsAdpcm", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 22050, 2, 1024},
        EncodingRow{"ALaw", SF_FORMAT_WAV | SF_FORMAT_ALAW, 8000, 1, 0},
        EncodingRow{"MuLaw", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, 0},
        EncodingRow{"Gsm", SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1, 640},
        // What else libsndfile reads, as sound themes and users may hand it.
        EncodingRow{"Aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 1, 0},
        EncodingRow{"Flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 0},
        EncodingRow{"Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 0},
        EncodingRow{"Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1, 960}),
    [](const auto& info) { return std::string(info.param.name); });

// The file's bytes, and the offset of its sound data: what follows the data chunk's header.
struct FileBytes {
    std::string bytes;
    std::size_t dataAt;
};

FileBytes readWithDataOffset(const std::string& path, const char* dataChunk) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return {bytes, bytes.find(dataChunk) + 8};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Keeps the header and the first kept bytes of the sound data.
std::function<void(const std::string&)> cutTo(const char* dataChunk, std::size_t kept) {
    return [=](const std::string& path) {
        const FileBytes file = readWithDataOffset(path, dataChunk);
        writeBytes(path, file.bytes.substr(0, file.dataAt + kept));
    };
}

struct CutRow {
    const char* name;
    int format;
    // Changes the file of a quarter of a second of tone, 12000 frames at 48 kHz.
    std::function<void(const std::string& path)> change;
    bool playable; // or refused, for the default sound to play in its place
};

void PrintTo(const CutRow& row, std::ostream* out) {
    *out << row.name;
}

class SoundFileCuts : public testing::TestWithParam<CutRow> {};

TEST_P(SoundFileCuts, AFileCutWellShortOfItsHeaderIsRefused) {
    const CutRow& row = GetParam();
    ScratchFolder folder;
    const auto path = folder / "cut";
    writeTone(path, row.format, 48000, 0.25);
    row.change(path);
    EXPECT_EQ(SoundFileSource::open(path) != nullptr, row.playable);
}

constexpr int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

INSTANTIATE_TEST_SUITE_P(
    Rows, SoundFileCuts,
    testing::Values(
        // Its header and one frame: a click of 20 us where the alarm should sound.
        CutRow{"WavHeaderAndOneFrame", wav16, cutTo("data", 2), false},
        // The last frame missing: a little short, the sound is all there.
        CutRow{"WavOneFrameShort", wav16, cutTo("data", 23998), true},
        // As a writer into a pipe leaves it, the data's length left open: the file to its end.
        CutRow{"WavLengthLeftOpen", wav16,
               [](const std::string& path) {
                   FileBytes file = readWithDataOffset(path, "data");
                   file.bytes.replace(file.dataAt - 4, 4, "\xFF\xFF\xFF\xFF");
                   writeBytes(path, file.bytes);
               },
               true},
        // The same in other files whose header says how long the sound is.
        CutRow{"BigEndianWavHeaderAndOneFrame", wav16 | SF_ENDIAN_BIG, cutTo("data", 2), false},
        CutRow{"AdpcmWavOneBlock", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, cutTo("data", 1024), false},
        CutRow{"AiffHeaderAndOneFrame", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, cutTo("SSND", 8 + 2),
               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundFileSource, RefusesWhatHoldsNoSound) {
    ScratchFolder folder;
    EXPECT_EQ(SoundFileSource::open(""), nullptr);
    EXPECT_EQ(SoundFileSource::open(folder / "gone.wav"), nullptr);
    EXPECT_EQ(SoundFileSource::open(folder.path().string()), nullptr);
    EXPECT_EQ(SoundFileSource::open("/dev/zero"), nullptr);
}

} // namespace
