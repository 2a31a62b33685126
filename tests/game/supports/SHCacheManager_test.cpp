/*
 * Exercises the disk cache through its shared manager, which the fixture points at a private
 * folder. Entries go in under a key, plain or encrypted, and are checked both through the
 * manager's own readers and as raw files on disk. Expiry joins two clocks, since the file's
 * modification time is set by hand and compared with the engine clock. Pictures go further, from
 * stored bytes to a decoded image and then to a texture held by the engine's texture cache.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/MessageBox.h"
#include "game/supports/SupportTest.h"
#include "supports/SHAES.h"
#include "supports/SHCacheManager.h"
#include "supports/SHMd5.h"

using SHSupports::SHCacheManager;

namespace {

// A 2x1 RGBA PNG (one red and one transparent pixel).
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x0c, 0x00, 0x0c, 0xfc, 0x01, 0xff, 0x5c, 0xfd, 0x14, 0x95,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

class SHCacheManagerTest : public SupportTest {
protected:
    SHCacheManager* cache() { return SHCacheManager::shareManager(); }

    void setModificationTime(const std::string& key, time_t when) {
        // utimensat takes the access time first and the modification time second. Both get whole
        // seconds, so a later age such as 3600.5 is exact.
        struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, cache()->fullFilePathForURL(key).c_str(), times, 0), 0);
    }
};

}  // namespace

TEST_F(SHCacheManagerTest, FilesAreNamedByTheMd5OfTheKeyAlone) {
    std::string url = "http://example.com/pictures/me.png?size=large&v=2";
    EXPECT_EQ(cache()->fullFilePathForURL(url), dir_ + SHSupports::SHMd5::digestOfString(url));
    ASSERT_TRUE(cache()->writeDataForKey(url, std::string("data"), false));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{SHSupports::SHMd5::digestOfString(url)});
}

TEST_F(SHCacheManagerTest, CachePathGainsItsTrailingSeparator) {
    cache()->setCachePath(dir_ + "sub");
    EXPECT_EQ(cache()->getCachePath(), dir_ + "sub/");
    // dir_ already ends in a separator, so it must come back unchanged, not with a second one.
    cache()->setCachePath(dir_);
    EXPECT_EQ(cache()->getCachePath(), dir_);
}

TEST_F(SHCacheManagerTest, PlainAndEncryptedEntriesRoundTrip) {
    std::string text = "{\"lives\":10,\"name\":\"Ann\"}";
    ASSERT_TRUE(cache()->writeDataForKey("plain", text, false));
    ASSERT_TRUE(cache()->writeDataForKey("game.json", text, true));

    EXPECT_EQ(readFile(cache()->fullFilePathForURL("plain")), text);
    std::string stored = readFile(cache()->fullFilePathForURL("game.json"));
    EXPECT_EQ(stored, SHSupports::SHAES::encrypt(text, VEXMOOR_CACHE_KEY, VEXMOOR_CACHE_IV));

    // decrypted starts non-empty to show that an encrypted read appends to the caller's string
    // instead of replacing it.
    std::string plain, decrypted = "before:";
    EXPECT_TRUE(cache()->getDataForKey("plain", plain, false));
    EXPECT_TRUE(cache()->getDataForKey("game.json", decrypted, true));
    EXPECT_EQ(plain, text);
    EXPECT_EQ(decrypted, "before:" + text);

    std::size_t length = 0;
    auto bytes = cache()->getDataForKey("plain", &length);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), length), text);
}

TEST_F(SHCacheManagerTest, MissingEmptyAndTruncatedEntriesReadAsMissingWithoutAMessage) {
    writeFile(SHCacheManager::keyForURL("empty"), "");
    // 40 characters encrypt to 48 bytes, three blocks. Cutting at 37 leaves two whole blocks and 5
    // bytes, and such an entry must count as missing, not yield the part that still decrypts.
    std::string cipher =
        SHSupports::SHAES::encrypt(std::string(40, 'z'), VEXMOOR_CACHE_KEY, VEXMOOR_CACHE_IV);
    writeFile(SHCacheManager::keyForURL("cut"), cipher.substr(0, 37));

    for (const char* key : {"missing", "empty", "cut"}) {
        // The marker text shows that a failed read leaves the caller's string untouched.
        std::string text = "kept";
        EXPECT_FALSE(cache()->getDataForKey(key, text, true)) << key;
        EXPECT_EQ(text, "kept") << key;
    }
    // Starts at 99 so that the zero below must come from the call: a miss resets the length.
    std::size_t length = 99;
    EXPECT_FALSE(cache()->getDataForKey("missing", &length));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(cache()->getDataForKey("empty", &length));
    EXPECT_EQ(cache()->imageForUrl("missing"), nullptr);

    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_TRUE(engine::FileUtils::getInstance()->isPopupNotify()) << "the message switch is restored";
}

TEST_F(SHCacheManagerTest, WritesLeaveNoTemporaryFilesAndFailCleanly) {
    ASSERT_TRUE(cache()->writeDataForKey("a", std::string("first"), false));
    ASSERT_TRUE(cache()->writeDataForKey("a", std::string("second"), false));
    EXPECT_EQ(filesInDir().size(), 1u);
    EXPECT_EQ(readFile(cache()->fullFilePathForURL("a")), "second");

    // The manager does not create missing folders for a write, so this one returns false.
    cache()->setCachePath(dir_ + "no/such/folder");
    EXPECT_FALSE(cache()->writeDataForKey("a", std::string("third"), false));
}

TEST_F(SHCacheManagerTest, ExistenceAndDeletion) {
    EXPECT_FALSE(cache()->isDataExistForKey("k"));
    EXPECT_FALSE(cache()->deleteDataForKey("k"));
    ASSERT_TRUE(cache()->writeDataForKey("k", std::string("v"), false));
    EXPECT_TRUE(cache()->isDataExistForKey("k"));
    EXPECT_TRUE(cache()->deleteDataForKey("k"));
    EXPECT_FALSE(cache()->isDataExistForKey("k"));
}

TEST_F(SHCacheManagerTest, EntryIsFreshUpToAndIncludingItsLimit) {
    ASSERT_TRUE(cache()->writeDataForKey("k", std::string("v"), false));
    const time_t written = 1700000000;
    setModificationTime("k", written);

    struct Case {
        double age;
        bool expired;
    };
    // Age is the clock time minus the file time. With a limit of 3600 seconds an age of exactly
    // 3600 is still fresh and 3600.5 is expired, so the comparison is strict and keeps fractions
    // of a second.
    for (Case c :
         {Case{0, false}, Case{3599, false}, Case{3600, false}, Case{3600.5, true}, Case{3601, true}}) {
        engine::Clock::setNow(static_cast<double>(written) + c.age);
        EXPECT_EQ(cache()->isDataExpiredForKey("k", 3600), c.expired) << c.age;
    }
    // An entry with no file counts as expired, so callers need no separate existence check before
    // fetching it again.
    EXPECT_TRUE(cache()->isDataExpiredForKey("missing", 3600));
}

TEST_F(SHCacheManagerTest, PicturesDecodeAndAreKeptInTheTextureCache) {
    const std::string url = "http://pictures.example/friend.png";
    ASSERT_TRUE(cache()->writeDataForKey(url, kTinyPng, sizeof kTinyPng));
    ASSERT_TRUE(
        cache()->writeDataForKey("http://pictures.example/text", std::string("not a picture"), false));

    engine::Texture2D* image = cache()->imageForUrl(url);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 1);
    EXPECT_EQ(cache()->imageForUrl("http://pictures.example/text"), nullptr);

    engine::Texture2D* texture = cache()->texture2DForURL(url);
    ASSERT_NE(texture, nullptr);
    // The texture is registered under the MD5 key, not the URL, so code that looks it up in the
    // texture cache has to go through keyForURL.
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey(SHCacheManager::keyForURL(url)), texture);
    EXPECT_EQ(cache()->texture2DForURL(url), texture);
    EXPECT_EQ(cache()->texture2DForURL("http://pictures.example/text"), nullptr);

    const std::string copy = "http://pictures.example/copy.png";
    ASSERT_TRUE(cache()->saveImageByUrl(image, copy));
    engine::Texture2D* reread = cache()->imageForUrl(copy);
    ASSERT_NE(reread, nullptr);
    // Two pixels of four bytes make 8. Comparing them shows that saving and reading back loses
    // nothing, the transparent pixel included.
    EXPECT_EQ(std::vector<std::uint8_t>(reread->pixels(), reread->pixels() + 8),
              std::vector<std::uint8_t>(image->pixels(), image->pixels() + 8));
    EXPECT_FALSE(cache()->saveImageByUrl(nullptr, copy));
}
