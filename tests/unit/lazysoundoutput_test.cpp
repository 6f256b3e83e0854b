// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lazysoundoutput.h"

#include "platform/exception.h"
#include "tests/fakes/scratchfolder.h"
#include "tests/unit/fakesoundmodulelog.h"
#include "tests/unit/modulefiles.h"

#include <dlfcn.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using namespace ModuleFiles;

FakeSoundModuleLog& logOf(const std::filesystem::path& module) {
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

    EXPECT_EQ(output.playSync("/alarms/first.wav"), PlayResult::Reached);
    ASSERT_TRUE(isLoaded(module));
    output.playSync("second.wav");
    output.playSync("");
    EXPECT_EQ(logOf(module).outputsMade, 1);
    EXPECT_THAT(logOf(module).plays, ElementsAre("/alarms/first.wav", "second.wav", ""));
}

TEST(LazySoundOutputTest, AnswersWhatTheModulesOutputAnswers) {
    const ScratchFolder folder;
    const std::filesystem::path module = folder.path() / "tolvane-sound.so";
    copyModule(FAKE_SOUND_MODULE, module);
    LazySoundOutput output(module);
    output.playSync("alarm.wav");

    // The program tells the user about an alarm nobody could hear from this answer.
    logOf(module).result = PlayResult::NoServer;
    EXPECT_EQ(output.playSync("alarm.wav"), PlayResult::NoServer);
}

TEST(LazySoundOutputTest, AModuleThatFailedToLoadIsNotTriedAgain) {
    const ScratchFolder folder;
    const std::filesystem::path module = folder.path() / "tolvane-sound.so";
    LazySoundOutput output(module);
    EXPECT_THROW(output.playSync("alarm.wav"), Exception);

    // Put right while running: this run still reports nothing more and loads nothing.
    copyModule(FAKE_SOUND_MODULE, module);
    EXPECT_EQ(output.playSync("alarm.wav"), PlayResult::AlreadyReported);
    EXPECT_FALSE(isLoaded(module));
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
    // The four plays left of the alarm must not stack four more error boxes on the first, nor
    // make the alarm's plays report once more that nothing could be heard.
    for (int play = 0; play < 4; ++play)
        EXPECT_EQ(output.playSync("alarm.wav"), PlayResult::AlreadyReported);
}

INSTANTIATE_TEST_SUITE_P(
    , LazySoundOutputFaultTest,
    testing::Values(
        // The package's module removed, or never installed beside the program.
        BrokenModule{"Missing", putNothing, "No such file"},
        // Something at the module's place that is no shared object at all: a half-written file.
        BrokenModule{"NotASharedObject", putText, "invalid ELF header"},
        // A shared object that loads but has no factory of this version, as a module left by an
        // older installation: its sound output would not be the one the program calls.
        BrokenModule{"WithoutFactory", putModuleWithoutFactory, "tolvane_make_sound_output_v3"}),
    [](const testing::TestParamInfo<BrokenModule>& info) { return std::string(info.param.name); });

} // namespace
