// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reload the clock runs every second and on every repaint: "Time" into 10 bytes,
// "AM/PM" into 5 and "Wav File" into 1000, on a store holding just the three keys and on a
// hand-edited one of 1,000 sections. Compares the store as the program uses it (nothing changed
// on disk), reading and parsing the file on every reload, and QSettings on the same file; and
// the first run, when there is no file yet.
#include "alarm/inidocument.h"
#include "alarm/inisettingsstore.h"

#include <QSettings>
#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum class Store { Missing, ThreeKeys, HandEdited };

std::string contents(Store kind) {
    std::string alarm =
        "[Tolvane]\nTime=07:30\nAM/PM=AM\nWav File=/usr/share/sounds/alarm/wake-up.wav\n";
    if (kind == Store::ThreeKeys)
        return alarm;
    std::string text = "; settings kept by hand\n";
    for (int section = 0; section < 1000; ++section) {
        if (section == 500)
            text += alarm + "\n";
        text += "[Section " + std::to_string(section) + "]\n; what this is for\nname=value " +
                std::to_string(section) + "\nother = " + std::string(40, 'x') + "\n\n";
    }
    return text;
}

// One file per kind of store, in a folder removed at exit.
class Files {
public:
    Files() {
        std::string pattern = (fs::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        for (Store kind : {Store::ThreeKeys, Store::HandEdited})
            std::ofstream(path(kind), std::ios::binary) << contents(kind);
    }
    ~Files() { fs::remove_all(folder); }
    std::string path(Store kind) const {
        switch (kind) {
        case Store::Missing:
            return (folder / "missing.ini").string();
        case Store::ThreeKeys:
            return (folder / "three.ini").string();
        case Store::HandEdited:
            break;
        }
        return (folder / "edited.ini").string();
    }

private:
    fs::path folder;
};

const Files& files() {
    static const Files instance;
    return instance;
}

struct Buffers {
    std::array<char, 10> time;
    std::array<char, 5> amPm;
    std::array<char, 1000> wavFile;
};

void copyCut(std::string_view value, std::span<char> buffer) {
    const std::size_t length = std::min(value.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), value.data(), length);
    buffer[length] = '\0';
}

void cachedStore(benchmark::State& state, Store kind) {
    IniSettingsStore store(files().path(kind));
    Buffers buffers;
    for (auto _ : state) {
        store.getProfileString("Tolvane", "Time", "", buffers.time);
        store.getProfileString("Tolvane", "AM/PM", "", buffers.amPm);
        store.getProfileString("Tolvane", "Wav File", "", buffers.wavFile);
        benchmark::DoNotOptimize(buffers);
    }
}

void reparseEveryTime(benchmark::State& state, Store kind) {
    const std::string path = files().path(kind);
    Buffers buffers;
    for (auto _ : state) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        const IniDocument document = IniDocument::parse(text.str());
        copyCut(document.value("Tolvane", "Time").value_or(""), buffers.time);
        copyCut(document.value("Tolvane", "AM/PM").value_or(""), buffers.amPm);
        copyCut(document.value("Tolvane", "Wav File").value_or(""), buffers.wavFile);
        benchmark::DoNotOptimize(buffers);
    }
}

void readWithQSettings(QSettings& settings, Buffers& buffers) {
    copyCut(settings.value("Tolvane/Time").toString().toLocal8Bit().toStdString(), buffers.time);
    copyCut(settings.value("Tolvane/AM/PM").toString().toLocal8Bit().toStdString(), buffers.amPm);
    copyCut(settings.value("Tolvane/Wav File").toString().toLocal8Bit().toStdString(),
            buffers.wavFile);
}

// One QSettings kept for the run, synced on every reload so that it sees other writers.
void qsettingsSynced(benchmark::State& state, Store kind) {
    QSettings settings(QString::fromStdString(files().path(kind)), QSettings::IniFormat);
    Buffers buffers;
    for (auto _ : state) {
        settings.sync();
        readWithQSettings(settings, buffers);
        benchmark::DoNotOptimize(buffers);
    }
    if (std::strcmp(buffers.amPm.data(), "AM") != 0)
        state.SkipWithError("QSettings did not read the alarm");
}

// A new QSettings on every reload, as a reader with no object of its own would do.
void qsettingsFresh(benchmark::State& state, Store kind) {
    const QString path = QString::fromStdString(files().path(kind));
    Buffers buffers;
    for (auto _ : state) {
        QSettings settings(path, QSettings::IniFormat);
        readWithQSettings(settings, buffers);
        benchmark::DoNotOptimize(buffers);
    }
}

// The least any store pays that sees other writers' changes at every read: one fstat a read.
void fstatFloor(benchmark::State& state) {
    const int descriptor = open(files().path(Store::ThreeKeys).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    for (auto _ : state)
        for (int read = 0; read < 3; ++read)
            benchmark::DoNotOptimize(fstat(descriptor, &status));
    close(descriptor);
}

BENCHMARK(fstatFloor);
BENCHMARK_CAPTURE(cachedStore, no_file, Store::Missing);
BENCHMARK_CAPTURE(reparseEveryTime, no_file, Store::Missing);
BENCHMARK_CAPTURE(cachedStore, three_keys, Store::ThreeKeys);
BENCHMARK_CAPTURE(reparseEveryTime, three_keys, Store::ThreeKeys);
BENCHMARK_CAPTURE(qsettingsSynced, three_keys, Store::ThreeKeys);
BENCHMARK_CAPTURE(qsettingsFresh, three_keys, Store::ThreeKeys);
BENCHMARK_CAPTURE(cachedStore, hand_edited_1000_sections, Store::HandEdited);
BENCHMARK_CAPTURE(reparseEveryTime, hand_edited_1000_sections, Store::HandEdited);
BENCHMARK_CAPTURE(qsettingsSynced, hand_edited_1000_sections, Store::HandEdited);
BENCHMARK_CAPTURE(qsettingsFresh, hand_edited_1000_sections, Store::HandEdited);

} // namespace

BENCHMARK_MAIN();
