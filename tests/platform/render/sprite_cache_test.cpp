// Sprites load and report sizes without any renderer or video.
#include "platform/render/SpriteCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/render/SpriteAsset.h"
#include "support/HeadlessRenderFixture.h"

namespace ct {

// The asset root is static state shared by the whole process, so it is set before each test and
// reset after it, or one test's root would leak into the next.
class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        SpriteCache::SetAssetRoot(test::TestArtDir().string());
    }
    void TearDown() override { SpriteCache::SetAssetRoot(""); }
};

TEST_F(SpriteCacheTest, LoadsSvgWithNamePathAndSizes) {
    Sprite white = SpriteCache::Get("sprites/ui/white.svg");
    ASSERT_TRUE(white);
    EXPECT_EQ(white.Name(), "white");
    EXPECT_EQ(white.Path(), "sprites/ui/white.svg");
    EXPECT_EQ(white.PixelSize(), (Vec2{64, 32}));
    // Both sizes describe one scale of 256 pixels to a world unit: 64 / 256 = 0.25 and 32 / 256 =
    // 0.125.
    EXPECT_EQ(white.WorldSize(), (Vec2{0.25f, 0.125f}));
    // Cached: the same asset, equal handles.
    EXPECT_EQ(SpriteCache::Get("sprites/ui/white.svg"), white);
    EXPECT_FALSE(SpriteCache::Get("sprites/quadrants.svg") == white);
}

TEST_F(SpriteCacheTest, AMissingFileIsLoggedOnceAndGivesAnEmptySprite) {
    // Capture starts before the first Get, the call expected to log; the second must find the
    // failure remembered and stay silent.
    Log::StartCapture();
    Sprite missing = SpriteCache::Get("sprites/none.svg");
    Sprite again = SpriteCache::Get("sprites/none.svg");
    auto lines = Log::StopCapture();
    EXPECT_FALSE(missing);
    EXPECT_FALSE(again);
    EXPECT_EQ(missing.PixelSize(), (Vec2{0, 0}));
    EXPECT_EQ(missing.Name(), "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sprites/none.svg"), std::string::npos);
}

TEST_F(SpriteCacheTest, AssetRootComesFromTheEnvironmentUnlessSet) {
    SpriteCache::SetAssetRoot("");
    ::setenv("CROSSTOWN_ASSETS", "/somewhere/else", 1);
    EXPECT_EQ(SpriteCache::AssetRoot(), "/somewhere/else");
    ::unsetenv("CROSSTOWN_ASSETS");
    EXPECT_EQ(SpriteCache::AssetRoot(), CROSSTOWN_ASSET_DIR);
    // A root set in code wins over the environment.
    ::setenv("CROSSTOWN_ASSETS", "/somewhere/else", 1);
    SpriteCache::SetAssetRoot(test::TestArtDir().string());
    EXPECT_EQ(SpriteCache::AssetRoot(), test::TestArtDir().string());
    ::unsetenv("CROSSTOWN_ASSETS");
    // Sprite names come from data: an absolute path or a climb out of the root names nothing.
    auto absolute = (test::TestArtDir() / "sprites/quadrants.svg").string();
    EXPECT_FALSE(SpriteCache::Get(absolute));
    // sprites/.. is back at the root, the next .. is its parent, and the folder's own name leads
    // in again. The path ends at a file that exists, so an empty sprite shows that the climb
    // itself is refused.
    EXPECT_FALSE(SpriteCache::Get("sprites/../../" + test::TestArtDir().filename().string() + "/sprites/quadrants.svg"));
    EXPECT_TRUE(SpriteCache::Get("sprites/quadrants.svg"));
}

TEST_F(SpriteCacheTest, PreloadingFromWorkerThreadsIsSafeAndSharesOneAsset) {
    // Earlier tests may have loaded these sprites; with the cache emptied, the workers race on the
    // first load.
    SpriteCache::Clear();
    std::vector<std::string> paths = {"sprites/ui/white.svg", "sprites/quadrants.svg", "sprites/missing.svg"};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i) workers.emplace_back([&] { SpriteCache::Preload(paths); });
    for (auto& w : workers) w.join();
    // This must hold for missing.svg too: a failed load also leaves an entry.
    for (const auto& p : paths) EXPECT_TRUE(SpriteCache::IsCached(p)) << p;
    Sprite a = SpriteCache::Get("sprites/quadrants.svg");
    std::thread([&] { EXPECT_EQ(SpriteCache::Get("sprites/quadrants.svg"), a); }).join();
}

TEST(SpriteNameTest, NameIsTheFileStem) {
    // Only the last dot of the last path part starts an extension: x.tar.png gives x.tar, the dot
    // in a/b.c/d is ignored, and a leading dot belongs to the name.
    for (auto [path, stem] : {std::pair{"sprites/ui/upgrades/walk.svg", "walk"}, {"car_01_0.svg", "car_01_0"},
                              {"a/b.c/d", "d"}, {"x.tar.png", "x.tar"}, {".hidden", ".hidden"}})
        EXPECT_EQ(SpriteAsset::StemOf(path), stem) << path;
}

}  // namespace ct
