// SPDX-License-Identifier: GPL-3.0-or-later
// The picture loader with the program's metafile module, loaded lazily: only a metafile picture
// loads it, and a module that cannot be loaded is an error that names it.
#include "clock/pictureloader.h"
#include "platform/exception.h"
#include "platform/lazymetafileplayer.h"
#include "tests/fakes/scratchfolder.h"
#include "tests/unit/modulefiles.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

QString samplePath(const char* name) {
    return QStringLiteral(TOLVANE_TEST_DATA "/pictures/") + QString::fromLatin1(name);
}

using namespace ModuleFiles;

TEST(MetafileModuleTest, OnlyTheFirstMetafilePictureLoadsTheModule) {
    const ScratchFolder folder;
    const std::filesystem::path module = folder.path() / "tolvane-metafile.so";
    copyModule(METAFILE_MODULE, module);
    LazyMetafilePlayer metafiles(module);

    EXPECT_FALSE(loadPicture(samplePath("bmp-24bit.bmp"), metafiles).isNull());
    EXPECT_FALSE(loadPicture(samplePath("ico-16colour-16-then-32.ico"), metafiles).isNull());
    EXPECT_FALSE(isLoaded(module)) << "a bitmap or an icon loaded the metafile module";

    EXPECT_EQ(loadPicture(samplePath("wmf-telescope_01.wmf"), metafiles).size(), QSize(490, 654));
    EXPECT_TRUE(isLoaded(module));
    EXPECT_EQ(loadPicture(samplePath("emf-libgdiplus-test.emf"), metafiles).size(), QSize(73, 71));
}

struct BrokenModule {
    const char* name;
    // Puts the broken module's file at a path, or nothing.
    void (*put)(const std::filesystem::path& path);
    // How the error must begin, before the file's path.
    const char* start;
    // What the error must say after it.
    const char* reason;
    // Whether a module put in its place is used at the next picture: a shared object, once
    // loaded, stays loaded for the rest of the run, and its path names it.
    bool repairedInTheRun;
};

class MetafileModuleFaultTest : public testing::TestWithParam<BrokenModule> {};

TEST_P(MetafileModuleFaultTest, AMetafilePictureThrowsNamingTheFileUntilTheModuleIsThere) {
    const ScratchFolder folder;
    const std::filesystem::path module = folder.path() / "tolvane-metafile.so";
    GetParam().put(module);
    LazyMetafilePlayer metafiles(module);

    for (const char* picture : {"wmf-telescope_01.wmf", "emf-libgdiplus-test.emf"}) {
        try {
            loadPicture(samplePath(picture), metafiles);
            ADD_FAILURE() << "no Exception for " << picture;
        } catch (const Exception& error) {
            EXPECT_THAT(error.what(), StartsWith(GetParam().start + module.string()));
            EXPECT_THAT(error.what(), HasSubstr(GetParam().reason));
        }
    }
    if (!GetParam().repairedInTheRun)
        return;
    // Repaired between two pictures, the installation is used at the next one.
    std::filesystem::remove(module);
    copyModule(METAFILE_MODULE, module);
    EXPECT_EQ(loadPicture(samplePath("wmf-telescope_01.wmf"), metafiles).size(), QSize(490, 654));
}

INSTANTIATE_TEST_SUITE_P(
    , MetafileModuleFaultTest,
    testing::Values(
        // The package's module removed, or never installed beside the program.
        BrokenModule{"Missing", putNothing, "Cannot load the metafile module ", "No such file",
                     true},
        // Something at the module's place that is no shared object at all: a half-written file.
        BrokenModule{"NotASharedObject", putText, "Cannot load the metafile module ",
                     "invalid ELF header", true},
        // A shared object that loads but has no player of this version, as a module left by an
        // older installation.
        BrokenModule{"WithoutFactory", putModuleWithoutFactory, "The metafile module ",
                     "has no tolvane_make_metafile_player_v1", false}),
    [](const testing::TestParamInfo<BrokenModule>& info) { return std::string(info.param.name); });

} // namespace
