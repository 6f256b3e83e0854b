// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/defaultsound.h"

#include "platform/sound/decimatedsource.h"
#include "platform/sound/soundfilesource.h"
#include "platform/sound/tonesource.h"

#include <algorithm>
#include <array>

// Turns a path into a source by trying the file itself, then the theme's sound folder by folder,
// then a generated tone, with each opened file passed through withinServerRate.
std::vector<std::string> defaultSoundCandidates(const char* xdgDataDirs) {
    const std::string_view dirs = xdgDataDirs != nullptr && *xdgDataDirs != '\0'
                                      ? std::string_view(xdgDataDirs)
                                      : std::string_view("/usr/local/share:/usr/share");
    // The order of extensions freedesktop sound themes use, .disabled aside.
    constexpr std::array extensions{".oga", ".ogg", ".wav"};
    std::vector<std::string> candidates;
    // The last entry ends at dirs.size(), which puts start one past it and stops the loop: "/a:/b"
    // gives starts 0 and 3, then 6, past the size of 5.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string dir(dirs.substr(start, end - start));
        start = end + 1;
        // Empty is tested first because front() needs a character.
        if (dir.empty() || dir.front() != '/')
            continue;
        if (dir.back() != '/')
            dir += '/';
        // The folder outranks the extension: a .wav in an earlier folder comes before an .oga in a
        // later one.
        for (const char* extension : extensions)
            candidates.push_back(dir + "sounds/freedesktop/stereo/alarm-clock-elapsed" + extension);
    }
    return candidates;
}

std::unique_ptr<SoundSource> openSoundOrDefault(std::string_view path, const char* xdgDataDirs) {
    if (auto file = SoundFileSource::open(path))
        return withinServerRate(std::move(file));
    for (const std::string& candidate : defaultSoundCandidates(xdgDataDirs))
        if (auto file = SoundFileSource::open(candidate))
            return withinServerRate(std::move(file));
    return std::make_unique<ToneSource>();
}
