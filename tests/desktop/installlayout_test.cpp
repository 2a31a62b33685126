#include <gtest/gtest.h>

#include "desktop/InstallLayout.h"

using desktop::InstallLayout;

TEST(InstallLayoutTest, AnInstalledProgramReadsTheDataFolderBesideItsOwn) {
    EXPECT_EQ(InstallLayout::installedResourcesFor("/usr/bin/vexmoor"), "/usr/share/vexmoor");
    EXPECT_EQ(InstallLayout::installedResourcesFor("/opt/game/bin/vexmoor"), "/opt/game/share/vexmoor");
}

TEST(InstallLayoutTest, AProgramInItsBuildTreeReadsTheBuildsResources) {
    // The test program lives in the build tree, where no share/vexmoor folder sits beside it.
    EXPECT_EQ(InstallLayout::resourcesDir("/build/Resources"), "/build/Resources");
}
