// SPDX-License-Identifier: GPL-3.0-or-later
// What one read of the settings costs in memory when the file is not what Tolvane writes: a
// settings file of blank lines, 1 MiB, 10 MiB and 100 MiB (bench/settingsmemory SIZE_MIB...
// chooses others). Each size is read in a fresh process by a store as the clock's tick uses it;
// the heap the store keeps afterwards (glibc's mallinfo2) and the process's peak resident size
// are printed.
#include "alarm/inisettingsstore.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void writeBlankLines(const fs::path& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string chunk(1 << 16, '\n');
    for (std::size_t written = 0; written < bytes; written += chunk.size())
        out.write(chunk.data(),
                  static_cast<std::streamsize>(std::min(chunk.size(), bytes - written)));
}

// In the child: one tick's read of the three settings, then what it left behind.
[[noreturn]] void measure(const fs::path& path, std::size_t mebibytes) {
    const std::size_t before = heapInUse();
    const long peakBefore = peakResidentKiB();
    IniSettingsStore store(path.string());
    std::array<char, 1000> buffer{};
    for (const char* key : {"Time", "AM/PM", "Wav File"})
        store.getProfileString("Tolvane", key, "", buffer);
    std::printf("%4zu MiB of blank lines: heap kept %8.1f MiB, peak RSS %8.1f MiB (+%.1f)\n",
                mebibytes, static_cast<double>(heapInUse() - before) / (1 << 20),
                static_cast<double>(peakResidentKiB()) / 1024,
                static_cast<double>(peakResidentKiB() - peakBefore) / 1024);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int argument = 1; argument < argc; ++argument)
        sizes.push_back(std::strtoul(argv[argument], nullptr, 10));
    if (sizes.empty())
        sizes = {1, 10, 100};
    std::string pattern = (fs::temp_directory_path() / "tolvane-memory-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const fs::path path = fs::path(pattern) / "tolvane.ini";
    for (const std::size_t mebibytes : sizes) {
        writeBlankLines(path, mebibytes << 20);
        const pid_t child = fork();
        if (child == 0)
            measure(path, mebibytes);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::printf("%4zu MiB of blank lines: the read failed (status %d)\n", mebibytes,
                        status);
    }
    fs::remove_all(pattern);
}
