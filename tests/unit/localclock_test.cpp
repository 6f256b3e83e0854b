// SPDX-License-Identifier: GPL-3.0-or-later
// The system clock follows a change of the zone file TZ names while the program runs.
#include "platform/localclock.h"

#include "tests/fakes/scopedvariable.h"
#include "tests/fakes/scratchfolder.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Writes a zone file (TZif, version 1) of one fixed offset east of UTC, without transitions.
void writeFixedZone(const std::string& path, int hoursEast) {
    std::string bytes = "TZif";
    bytes.append(16, '\0'); // version 1, reserved
    const auto put32 = [&](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    };
    const std::string name =
        hoursEast >= 0 ? "+0" + std::to_string(hoursEast) : "-0" + std::to_string(-hoursEast);
    // UT/local and standard/wall indicators, leap seconds, transitions, local time types,
    // characters of the zone names.
    for (std::uint32_t count : {0U, 0U, 0U, 0U, 1U, static_cast<std::uint32_t>(name.size() + 1)})
        put32(count);
    put32(static_cast<std::uint32_t>(hoursEast * 3600)); // the offset, in seconds
    bytes += '\0';                                       // not daylight saving time
    bytes += '\0';                                       // its name at character 0
    bytes += name;
    bytes += '\0';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Minutes the local reading is ahead of UTC, taken as close together as they can be.
int minutesAheadOfUtc(SystemLocalClock& clock) {
    const LocalTime local = clock.now();
    const std::time_t seconds = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const int ahead = (local.hour * 60 + local.minute) - (utc.tm_hour * 60 + utc.tm_min);
    // Into -12 h to +12 h; a minute that turned between the two readings is rounded away below.
    return (ahead + 36 * 60) % (24 * 60) - 12 * 60;
}

struct ZoneChangeRow {
    const char* name;
    // TZ as the test sets it, DIR standing for the test's folder (which is also TZDIR).
    const char* tz;
    // Puts the zone hoursEast where TZ points, in the folder, the way the row is about.
    std::function<void(const ScratchFolder& folder, int hoursEast)> putZone;
};

void PrintTo(const ZoneChangeRow& row, std::ostream* out) {
    *out << row.name;
}

// Writes the zone beside the old file and renames it over, as packages and editors do.
void replaceFile(const ScratchFolder& folder, int hoursEast) {
    writeFixedZone(folder / "zone.new", hoursEast);
    std::filesystem::rename(folder / "zone.new", folder / "zone");
}

class ZoneChange : public testing::TestWithParam<ZoneChangeRow> {};

TEST_P(ZoneChange, TheNextReadingIsInTheNewZone) {
    const ZoneChangeRow& row = GetParam();
    ScratchFolder folder;
    std::string tz = row.tz;
    if (const auto at = tz.find("DIR"); at != std::string::npos)
        tz.replace(at, 3, folder.path().string());
    const ScopedVariable tzVariable("TZ", tz.c_str());
    const ScopedVariable tzDir("TZDIR", folder.path().c_str());
    row.putZone(folder, 3);
    SystemLocalClock clock;
    ASSERT_NEAR(minutesAheadOfUtc(clock), 3 * 60, 1);
    row.putZone(folder, -5);
    EXPECT_NEAR(minutesAheadOfUtc(clock), -5 * 60, 1);
    // And back, for a change made within the same second as the one before.
    row.putZone(folder, 3);
    EXPECT_NEAR(minutesAheadOfUtc(clock), 3 * 60, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ZoneChange,
    testing::Values(
        // A path: the C library reads it once and never looks at it again.
        ZoneChangeRow{"PathReplaced", "DIR/zone", replaceFile},
        // The leading colon POSIX leaves to the system, which glibc drops.
        ZoneChangeRow{"PathWithColonReplaced", ":DIR/zone", replaceFile},
        // A name looked up under TZDIR, as TZ=Europe/Paris is under /usr/share/zoneinfo when
        // a tzdata upgrade replaces it.
        ZoneChangeRow{"NameUnderTzdirReplaced", "zone", replaceFile},
        // Overwritten in place, the same file with other contents: cp onto it.
        ZoneChangeRow{"PathRewrittenInPlace", "DIR/zone",
                      [](const ScratchFolder& folder, int hoursEast) {
                          writeFixedZone(folder / "zone", hoursEast);
                      }},
        // A link to a zone made anew to point at another, as timedatectl does /etc/localtime.
        ZoneChangeRow{"LinkRelinked", "DIR/localtime",
                      [](const ScratchFolder& folder, int hoursEast) {
                          const std::string zone = folder / ("zone" + std::to_string(hoursEast));
                          writeFixedZone(zone, hoursEast);
                          std::filesystem::create_symlink(zone, folder / "localtime.new");
                          std::filesystem::rename(folder / "localtime.new", folder / "localtime");
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemLocalClock, AZoneGivenByARuleStaysAsItIs) {
    const ScopedVariable tz("TZ", "EST5");
    SystemLocalClock clock;
    EXPECT_NEAR(minutesAheadOfUtc(clock), -5 * 60, 1);
    EXPECT_NEAR(minutesAheadOfUtc(clock), -5 * 60, 1);
}

} // namespace
