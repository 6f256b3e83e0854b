// SPDX-License-Identifier: GPL-3.0-or-later
#include "lazysoundoutput.h"

#include "exception.h"
#include "fakesoundmodulelog.h"
#include "scratchfolder.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A loaded module stays loaded, so each test plays through a copy of its own that this process
// has never loaded.
void copyModule(const char* built, const std::filesystem::path& to) {
    std::filesystem::copy_file(built, to);
}

bool isLoaded(const std::filesystem::path& module) {
    return ::dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

const FakeSoundModuleLog& logOf(const std::filesystem::path& module) {
    void* symbol =
        ::dlsym(::dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD), FakeSoundModuleLogName);
    return *reinterpret_cast<decltype(&fake_sound_module_log)>(symbol)();
}

TEST(LazySoundOutputTest, LoadsTheModuleAtTheFirstPlayAndPlaysEverythingThroughOneOutput) {
    const ScratchFolder folder;
    const std::filesystem::path module = folder.path() / "tolvane-sound.so";
    copyModule(FAKE_SOUND_MODULE, module);

    LazySoundOutput output(module);
    EXPECT_FALSE(isLoaded(module));

    output.playSync("/alarms/first.wav");
    ASSERT_TRUE(isLoaded(module));
    output.playSync("second.wav");
    output.playSync("");
    EXPECT_EQ(logOf(module).outputsMade, 1);
    EXPECT_THAT(logOf(module).plays, ElementsAre("/alarms/first.wav", "second.wav", ""));
}

TEST(LazySoundOutputTest, AModuleThatFailedToLoadIsNotTriedAgain) {
    const ScratchFolder folder;
    const std::filesystem::path module = folder.path() / "tolvane-sound.so";
    LazySoundOutput output(module);
    EXPECT_THROW(output.playSync("alarm.wav"), Exception);

    // Put right while running: this run still reports nothing more and loads nothing.
    copyModule(FAKE_SOUND_MODULE, module);
    EXPECT_NO_THROW(output.playSync("alarm.wav"));
    EXPECT_FALSE(isLoaded(module));
}

void putNothing(const std::filesystem::path&) {}

void putText(const std::filesystem::path& path) {
    std::ofstream(path) << std::string(256, 'x');
}

void putModuleWithoutFactory(const std::filesystem::path& path) {
    copyModule(NO_FACTORY_MODULE, path);
}

struct BrokenModule {
    const char* name;
    // Puts the broken module's file at a path, or nothing.
    void (*put)(const std::filesystem::path& path);
    // What the error must say beside the file's path.
    const char* reason;
};

class LazySoundOutputFaultTest : public testing::TestWithParam<BrokenModule> {};

TEST_P(LazySoundOutputFaultTest, TheFirstPlayThrowsNamingTheFileAndTheLaterOnesReturn) {
    const ScratchFolder folder;
    const std::filesystem::path module = folder.path() / "tolvane-sound.so";
    GetParam().put(module);
    LazySoundOutput output(module);

    try {
        output.playSync("alarm.wav");
        FAIL() << "no Exception";
    } catch (const Exception& error) {
        EXPECT_THAT(error.what(), HasSubstr(module.string()));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().reason));
    }
    // The four plays left of the alarm must not stack four more error boxes on the first.
    for (int play = 0; play < 4; ++play)
        EXPECT_NO_THROW(output.playSync("alarm.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    , LazySoundOutputFaultTest,
    testing::Values(
        // The package's module removed, or never installed beside the program.
        BrokenModule{"Missing", putNothing, "No such file"},
        // Something at the module's place that is no shared object at all: a half-written file.
        BrokenModule{"NotASharedObject", putText, "invalid ELF header"},
        // A shared object that loads but is not a sound module, as a stale or foreign file is.
        BrokenModule{"WithoutFactory", putModuleWithoutFactory, "tolvane_make_sound_output"}),
    [](const testing::TestParamInfo<BrokenModule>& info) { return std::string(info.param.name); });

} // namespace
