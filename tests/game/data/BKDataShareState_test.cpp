// Characters and the small session facts shared between scenes.
#include <gtest/gtest.h>

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "DataFolder.h"
#include "supports/SHLanguages.h"

// Checks the character table and the session values that scenes read through the BKDataShare
// singleton. Character ids start at 1 while the list index starts at 0, so id 2 is found at index
// 1, and lookups with 0 or 4 give null. Names and descriptions are compared after the language
// lookup, so the expectations do not depend on the language in use.
TEST(BKDataShareStateTest, CharactersComeFromTheBuiltInTables) {
    DataFolder folder;
    const auto& characters = BKDataShare::shareData()->getCharacters();
    ASSERT_EQ(characters.size(), 3u);
    const char* names[] = {"Marksel", "Bomb Marksel", "ghost Marksel"};
    const char* descriptions[] = {"/", "Specializes in bomb", "Can penetrate glass"};
    for (uint32_t i = 0; i < 3; ++i) {
        const BKDataCharacter& c = characters[i];
        EXPECT_EQ(c.characterID, i + 1);
        EXPECT_EQ(c.shopImage, "shop/ren" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(c.rankingImage, "ranking/" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(c.displayName, SHLanguages::curLanguages()->valueForString(names[i]));
        EXPECT_EQ(c.description, SHLanguages::curLanguages()->valueForString(descriptions[i]));
    }
    ASSERT_NE(BKDataShare::shareData()->getCharacter(2), nullptr);
    EXPECT_EQ(BKDataShare::shareData()->getCharacter(2)->characterID, 2u);
    EXPECT_EQ(BKDataShare::shareData()->getCharacter(0), nullptr);
    EXPECT_EQ(BKDataShare::shareData()->getCharacter(4), nullptr);
}

TEST(BKDataShareStateTest, PlayingFlagHeartPositionAndLoginNeed) {
    DataFolder folder;
    BKDataShare* share = BKDataShare::shareData();
    EXPECT_FALSE(share->getIsPlayingGame());
    share->setIsPlayingGame(true);
    EXPECT_TRUE(share->getIsPlayingGame());
    // The singleton keeps its values between tests, so the flag is put back for those that expect
    // no game in progress.
    share->setIsPlayingGame(false);
    share->setHeartPosition(engine::Vec2(40, 290));
    EXPECT_EQ(share->getHeartPosition(), engine::Vec2(40, 290));
    BKDataGame* game = BKDataGame::shareGame();
    game->uid = 0;
    // Login need follows from the uid alone: 0 stands for a player without an account, and 31 is
    // enough to clear it.
    EXPECT_TRUE(BKDataShare::isNeedLogin());
    game->uid = 31;
    EXPECT_FALSE(BKDataShare::isNeedLogin());
    game->uid = 0;
}
