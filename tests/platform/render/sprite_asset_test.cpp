// Sprites are sized from their file's header and decoded only when needed: the header must
// give the size the decoder gives, for every sprite the game ships and for the forms the
// header reader takes or leaves to the decoder.
#include "platform/render/SpriteAsset.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/BackgroundJobs.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpritePixelCache.h"
#include "support/HeadlessRenderFixture.h"

namespace ct {
namespace {

// Walks the whole asset folder and compares two routes to the size: the header read alone, and the
// asset after a real decode.
TEST(SpriteAssetTest, EveryShippedSpriteHasTheSizeItsHeaderSays) {
    Log::SetEchoToStderr(false);
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CROSSTOWN_ASSET_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".svg" && ext != ".png") continue;
        const std::string file = entry.path().string();
        int width = 0, height = 0;
        ASSERT_TRUE(SpriteAsset::ReadHeaderSize(file, width, height)) << file;
        std::shared_ptr<SpriteAsset> asset = SpriteAsset::Open(file, file);
        ASSERT_TRUE(asset) << file;
        EXPECT_FALSE(asset->IsDecoded()) << file;  // opening reads the header only
        // Capture starts after opening, so only lines logged by Decode count; a single one fails
        // the file.
        Log::StartCapture();
        asset->Decode();
        EXPECT_TRUE(Log::StopCapture().empty()) << file << ": decodes at another size than its header says";
        EXPECT_EQ(asset->Width(), width);
        EXPECT_EQ(asset->Height(), height);
        ++checked;
    }
    // Without a minimum, a wrong or nearly empty folder would pass with hardly anything checked.
    EXPECT_GT(checked, 100);
}

// The rows cover quotes of both kinds, spaces around the equals sign, a px unit and a fraction
// (12.5 becomes 13). They also cover traps: stroke-width must not be read as width, a percentage
// is no size, and neither is the width of an inner rect.
TEST(SpriteAssetTest, HeaderSizesOfSvgFormsAndWhatIsLeftToTheDecoder) {
    Log::SetEchoToStderr(false);
    const std::filesystem::path dir = test::TestArtDir();
    struct Case {
        const char* svg;
        int width, height;  // 0: the header gives no size and the decoder sizes it
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="4" height="2"/></svg>)", 40, 20},
        {R"(<?xml version="1.0"?><svg height='30px' width = "12.5"></svg>)", 13, 30},
        {R"(<svg stroke-width="3" width="8" height="9"></svg>)", 8, 9},
        {R"(<svg viewBox="0 0 64 32" width="50%" height="50%"></svg>)", 0, 0},
        {R"(<svg viewBox="0 0 64 32"><rect width="64" height="32"/></svg>)", 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / ("header_" + std::to_string(n++) + ".svg");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the header is read.
        std::ofstream(file) << c.svg;
        int width = 0, height = 0;
        // The return value tells whether the header gave a size; the two numbers are compared only
        // when it did.
        EXPECT_EQ(SpriteAsset::ReadHeaderSize(file.string(), width, height), c.width > 0) << c.svg;
        std::shared_ptr<SpriteAsset> asset = SpriteAsset::Open(file.string(), "x.svg");
        ASSERT_TRUE(asset) << c.svg;
        if (c.width > 0) {
            EXPECT_EQ(width, c.width) << c.svg;
            EXPECT_EQ(height, c.height) << c.svg;
            EXPECT_FALSE(asset->IsDecoded());
        } else {
            // With no size in the header, Open itself has to decode, so that the asset has a size
            // from the start.
            EXPECT_TRUE(asset->IsDecoded()) << "sized by decoding: " << c.svg;
            EXPECT_GT(asset->Width(), 0);
        }
    }
}

class SpriteDecodingTest : public test::HeadlessRenderFixture {};

// Covers both ways to the pixels: decoding within the draw call that first needs them, and
// decoding on a background lane before any draw.
TEST_F(SpriteDecodingTest, AHandedOutSpriteIsDecodedAtItsFirstDrawOrAheadOnTheAssetsLane) {
    SpriteCache::SetAssetRoot(test::TestArtDir().string());
    Sprite lazy = SpriteCache::Get("sprites/quadrants.svg");
    EXPECT_FALSE(lazy.Asset()->IsDecoded());
    draw->DrawSprite(lazy, {0, 0}, 0, {1, 1}, 0, Color::White());
    EXPECT_TRUE(lazy.Asset()->IsDecoded());
    EXPECT_PIXEL(270 - 10, 480 - 10, test::kRed);  // drawn at once, pixels and all

    // Turned on before the next Get, since that is the call that should queue the decode.
    SpriteCache::SetDecodeAhead(true);
    Sprite ahead = SpriteCache::Get("sprites/ui/white.svg");
    // Waits for the queued decode to finish; without it the check below would race with the
    // background lane.
    BackgroundJobs::Assets().Drain();
    EXPECT_TRUE(ahead.Asset()->IsDecoded());
    // The setting is static, and left on it would break later tests that expect a sprite to be
    // undecoded after Get.
    SpriteCache::SetDecodeAhead(false);
}

TEST_F(SpriteDecodingTest, PlacingAheadPutsTheArtSomethingHoldsOnThePagesAndNothingElse) {
    SpriteCache::SetAssetRoot(test::TestArtDir().string());  // a fresh cache
    // This Sprite stays alive through the whole test, which is what makes its art count as held.
    Sprite held = SpriteCache::Get("sprites/quadrants.svg");
    // The temporary Sprite is gone at the end of this statement, and a raw pointer adds no hold.
    // It is used below only to look at the state of the cached asset.
    const SpriteAsset* dropped = SpriteCache::Get("sprites/ui/white.svg").Asset();  // kept by the cache only
    SpriteCache::PlaceAllOn(device);
    EXPECT_TRUE(held.Asset()->IsDecoded());
    EXPECT_FALSE(dropped->IsDecoded()) << "art nothing holds is left for its first draw";
    draw->DrawSprite(held, {0, 0}, 0, {1, 1}, 0, Color::White());
    EXPECT_PIXEL(270 - 10, 480 - 10, test::kRed);  // drawn from where it was placed
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// The first decode misses and writes an entry; the test then loads that entry directly, compares
// it with a plain decode, asks for entries that should not exist, and finally damages the file to
// see it refused and replaced.
TEST_F(SpriteDecodingTest, ThePixelCacheGivesBackWhatWasRasterisedAndNothingForOtherOrBrokenEntries) {
    const std::filesystem::path folder = test::TestArtDir() / "pixel_cache";
    // An entry left by an earlier run would turn the first decode into a hit, and nothing would be
    // rasterised.
    std::filesystem::remove_all(folder);
    SpritePixelCache::SetFolder(folder.string());
    const std::string file = (test::TestArtDir() / "sprites/quadrants.svg").string();
    std::shared_ptr<SpriteAsset> first = SpriteAsset::Open(file, "quadrants.svg");
    first->Decode();  // rasterised, and kept
    // A default-made iterator marks the end, so this counts the files in the folder: exactly one
    // entry for one decode.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    // The entry is looked up by the SVG's content and pixel size, with no file path involved, so
    // the text from memory finds what decoding the file stored.
    const std::string bytes = test::kQuadrantSvg;
    SDL_Surface* hit = SpritePixelCache::Load(SpritePixelCache::EntryFor(bytes, 256, 256));
    ASSERT_NE(hit, nullptr);
    // Row 10, column 10: the pitch is in bytes and the pointer steps by four, hence the division.
    const uint32_t topLeft = static_cast<const uint32_t*>(hit->pixels)[10 * hit->pitch / 4 + 10];
    EXPECT_EQ(topLeft, 0xffff0000u);  // opaque red, as drawn
    // The miss rasterised the bytes it had read for the entry: every pixel as the file decodes.
    SDL_Surface* decoded = IMG_Load(file.c_str());
    ASSERT_NE(decoded, nullptr);
    // Brought to the layout the cached pixels are read in, so that the rows can be compared byte
    // for byte.
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    ASSERT_EQ(expected->w, hit->w);
    ASSERT_EQ(expected->h, hit->h);
    // Compared row by row over width * 4 bytes, because the two surfaces may differ in pitch and
    // any padding after a row means nothing.
    for (int y = 0; y < hit->h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<const char*>(hit->pixels) + y * hit->pitch,
                              static_cast<const char*>(expected->pixels) + y * expected->pitch, size_t(hit->w) * 4),
                  0)
            << "row " << y;
    SDL_FreeSurface(expected);
    SDL_FreeSurface(hit);
    // One added space is enough to make it another entry, so edited art cannot pick up old pixels.
    EXPECT_EQ(SpritePixelCache::Load(SpritePixelCache::EntryFor(bytes + " ", 256, 256)), nullptr);  // other bytes
    EXPECT_EQ(SpritePixelCache::Load(SpritePixelCache::EntryFor(bytes, 128, 256)), nullptr);        // another size

    // A write cut short is not taken, and the next decode writes it whole again.
    const std::filesystem::path entry = std::filesystem::directory_iterator(folder)->path();
    // Half the file stands in for a write that was interrupted.
    std::filesystem::resize_file(entry, std::filesystem::file_size(entry) / 2);
    EXPECT_EQ(SpritePixelCache::Load(SpritePixelCache::EntryFor(bytes, 256, 256)), nullptr);
    // A new asset is opened because the first one is already decoded and would have no reason to
    // go back to the folder.
    SpriteAsset::Open(file, "quadrants.svg")->Decode();
    SDL_Surface* again = SpritePixelCache::Load(SpritePixelCache::EntryFor(bytes, 256, 256));
    EXPECT_NE(again, nullptr);
    SDL_FreeSurface(again);
    SpritePixelCache::SetFolder("");
}

}  // namespace
}  // namespace ct
