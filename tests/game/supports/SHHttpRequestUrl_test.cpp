/*
 * Checks how a request tells bundle URLs from network ones and how it derives its cache key.
 */
#include "game/supports/SupportTest.h"
#include "supports/SHCacheManager.h"
#include "supports/SHHttpRequest.h"

using SHSupports::SHHttpRequest;

namespace {
class SHHttpRequestUrlTest : public SupportTest {};
}  // namespace

TEST_F(SHHttpRequestUrlTest, OnlyTheWholeBundlePrefixMakesALocalUrl) {
    struct Case {
        const char* url;
        bool local;
        const char* file;
    };
    // The match is case-sensitive and only at the start. The bare prefix still counts as local,
    // with an empty file name, so callers must test isLocalNetworkUrl rather than the name.
    for (Case c :
         {Case{"bundle://iphone/en.string", true, "iphone/en.string"}, Case{"bundle://", true, ""},
          Case{"bundle:/", false, ""}, Case{"bundle", false, ""}, Case{"Bundle://a", false, ""},
          Case{"bundle:\\\\a", false, ""}, Case{"http://bundle://a", false, ""}, Case{"", false, ""}}) {
        EXPECT_EQ(SHHttpRequest::isLocalNetworkUrl(c.url), c.local) << c.url;
        EXPECT_EQ(SHHttpRequest::localNetworkFile(c.url), c.file) << c.url;
    }
}

TEST_F(SHHttpRequestUrlTest, CacheKeyCoversThePostBody) {
    engine::RefPtr<SHHttpRequest> request = SHHttpRequest::requestWithURL("http://h/rank", nullptr);
    EXPECT_EQ(request->requestCacheKey(), SHSupports::SHCacheManager::keyForURL("http://h/rank"));
    request->setPostData("level=1001");
    // The body is appended to the URL with no separator before hashing.
    EXPECT_EQ(request->requestCacheKey(), SHSupports::SHCacheManager::keyForURL("http://h/ranklevel=1001"));
}
