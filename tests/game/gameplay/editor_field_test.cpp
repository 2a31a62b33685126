// The editor's red outline for overlaps measures as the level judge does: an element standing on
// its ledge is fine, one sunk into it is not.
#include "Editor/CNEditorField.h"
#include "Editor/CNEditorLevel.h"
#include "GameplayTest.h"
#include "engine/core/RefPtr.h"

TEST_F(GameplayTest, TheEditorOutlinesAnElementSunkIntoItsLedgeButNotOneStandingOnIt) {
    CNEditorLevel level;
    std::string error;
    ASSERT_TRUE(level.load(std::string(VEXMOOR_SOURCE_DIR) + "/content/levels/level104.plist", &error))
        << error;
    engine::RefPtr<CNEditorField> field(CNEditorField::create());
    field->show(level, 1);
    EXPECT_EQ(field->problemCount(), 0) << "every element of 2-5 stands on its ledge";

    int cage = -1;
    for (std::size_t i = 0; i < level.elements().size() && cage < 0; ++i) {
        if (level.elements()[i].type() == 5) cage = static_cast<int>(i);
    }
    ASSERT_GE(cage, 0);
    level.elements()[static_cast<std::size_t>(cage)].py -= 6;
    field->show(level, 1);
    EXPECT_TRUE(field->hasProblem(cage));
}
