#pragma once
// UI text with rich-text colour tags, drawn with the DejaVu fonts: UTF-8, word wrap inside a
// rectangle, alignment, and a cache of rendered pieces so a HUD that shows the same text every
// frame only pays for the drawing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace ct {

class Draw2D;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class TextRenderer {
public:
    static constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr size_t kPieceCacheSize = 512;
    static constexpr size_t kLayoutCacheSize = 256;

    // Draws through `draw` (which must outlive this); nullptr measures only.
    explicit TextRenderer(Draw2D* draw);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False when the fonts could not be opened (logged once); nothing is drawn then.
    bool IsReady() const;

    // `pixelSize` is the font's em size in game-image pixels. Runs without a colour tag use
    // `baseColor`; tagged runs use their colour with its alpha times the base alpha, so fading a
    // text fades all of it. Text that does not fit vertically overflows the rectangle.
    void DrawText(std::string_view markup, Rect screenRect, int pixelSize, Color baseColor, HAlign hAlign,
                  VAlign vAlign, bool wrap, bool bold);

    // The size the text takes; `wrapWidth` > 0 wraps at that width.
    Vec2 MeasureText(std::string_view markup, int pixelSize, bool bold, float wrapWidth = 0);
    int LineHeight(int pixelSize, bool bold);
    // The characters of a UTF-8 text that the font has no glyph for (drawn as boxes), in order
    // of first appearance; tags are text here too.
    std::u32string MissingGlyphs(std::string_view utf8, bool bold);

    struct CacheStats {
        size_t pieces = 0;        // rendered text pieces held
        size_t layouts = 0;       // laid-out texts held
        int piecesRendered = 0;   // pieces rendered since start (each is a texture upload)
    };
    CacheStats Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ct
