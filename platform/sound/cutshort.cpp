// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/cutshort.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Data lengths from here up stand for "until the end of the file": writers that cannot seek
// back put them, and no alarm sound is 2 GB long.
constexpr std::uint64_t openLength = 0x7FFFF000;

// The layout of a chunked sound file: its chunks' sizes in one byte order, the sound in one
// chunk.
struct ChunkLayout {
    bool bigEndian;
    const char* dataChunk;
};

// How the file's first 12 bytes say its chunks are laid out, or null for other files.
const ChunkLayout* layoutOf(const std::array<char, 12>& head) {
    static constexpr ChunkLayout wav{false, "data"};
    static constexpr ChunkLayout wavBigEndian{true, "data"};
    static constexpr ChunkLayout aiff{true, "SSND"};
    const auto is = [&](const char* form, const char* type) {
        return std::memcmp(head.data(), form, 4) == 0 && std::memcmp(head.data() + 8, type, 4) == 0;
    };
    if (is("RIFF", "WAVE"))
        return &wav;
    if (is("RIFX", "WAVE"))
        return &wavBigEndian;
    if (is("FORM", "AIFF") || is("FORM", "AIFC"))
        return &aiff;
    return nullptr;
}

std::uint32_t sizeField(const char* bytes, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t{static_cast<unsigned char>(bytes[bigEndian ? i : 3 - i])}
                 << (8 * (3 - i));
    return value;
}

bool readAt(int fd, char* into, std::size_t size, std::uint64_t offset) {
    return ::pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

} // namespace

bool soundDataCutShort(int fd) {
    struct stat status {};
    std::array<char, 12> head{};
    if (::fstat(fd, &status) != 0 || !readAt(fd, head.data(), head.size(), 0))
        return false;
    const ChunkLayout* layout = layoutOf(head);
    if (layout == nullptr)
        return false;
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    // The chunks after the form's header, each an id, a size and as many bytes, padded to even.
    for (std::uint64_t at = head.size();;) {
        std::array<char, 8> chunk{};
        if (!readAt(fd, chunk.data(), chunk.size(), at))
            return false; // no sound data: libsndfile refuses the file itself
        const std::uint64_t size = sizeField(chunk.data() + 4, layout->bigEndian);
        at += chunk.size();
        if (std::memcmp(chunk.data(), layout->dataChunk, 4) == 0) {
            const std::uint64_t present = fileSize - at;
            return size < openLength && present < size - size / 100;
        }
        at += size + (size & 1);
    }
}
