/*
 * Lays out rich text and draws it as textured quads through Draw2D. DrawText and MeasureText both
 * ask GetLayout for the cached lines and pieces of a markup, and BuildLayout makes them on a miss
 * by parsing, wrapping and measuring. DrawText then aligns each piece and gets its white texture
 * from GetPiece, a second cache tied to the current renderer. Fonts open on first use, one per
 * size and weight, and stay open until the destructor.
 */
#include "platform/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/LruCache.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/text/RichText.h"

namespace ct {

namespace {

// One stretch of one style on one line, placed relative to the line's start.
struct Piece {
    std::string text;
    // Index into the runs of the same Layout, from which DrawText takes the colour and weight.
    int run = 0;
    int line = 0;
    float x = 0;
};

struct Layout {
    std::vector<RichTextRun> runs;
    std::vector<Piece> pieces;
    std::vector<float> lineWidths;
    float lineHeight = 0;
    Vec2 size;
};

struct PieceTexture {
    SDL_Texture* texture = nullptr;
    // The renderer that made the texture. An SDL texture dies with its renderer, so this is
    // compared before the texture is used or destroyed.
    std::uint64_t rendererId = 0;
    int w = 0, h = 0;
};

// Length of the UTF-8 sequence that starts with this byte (1 for stray continuation bytes).
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xf0) return 4;
    if (lead >= 0xe0) return 3;
    if (lead >= 0xc0) return 2;
    return 1;
}

}  // namespace

struct TextRenderer::Impl {
    Draw2D* draw = nullptr;
    bool ttfStarted = false;
    bool fontsMissing = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    LruCache<std::string, Layout> layouts{kLayoutCacheSize};
    // A piece may still sit in the drawer's batch: send that before its texture goes.
    LruCache<std::string, PieceTexture> pieces{kPieceCacheSize, [this](PieceTexture& p) {
                                                   // With its renderer gone the texture is gone too,
                                                   // and destroying it again would touch freed memory.
                                                   if (!p.texture || !RenderDevice::IsRendererAlive(p.rendererId))
                                                       return;
                                                   if (draw) draw->Flush();
                                                   SDL_DestroyTexture(p.texture);
                                               }};
    int piecesRendered = 0;

    TTF_Font* Font(int size, bool bold) {
        // One failed open sets fontsMissing, and from then on each size and weight yields null, so
        // the failure is logged once and not every frame.
        if (size <= 0 || fontsMissing) return nullptr;
        auto key = std::make_pair(size, bold);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(bold ? kBoldFontPath : kRegularFontPath, size);
        if (!font) {
            LogLine("Cannot open font ", bold ? kBoldFontPath : kRegularFontPath, ": ", TTF_GetError());
            fontsMissing = true;
            return nullptr;
        }
        fonts[key] = font;
        return font;
    }

    float Width(TTF_Font* font, const std::string& text) {
        int w = 0, h = 0;
        // A failed measurement counts as zero width, like empty text.
        if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
        return float(w);
    }

    const Layout* GetLayout(std::string_view markup, int size, bool bold, float wrapWidth);
    Layout BuildLayout(std::string_view markup, int size, bool bold, float wrapWidth);
    const PieceTexture* GetPiece(const std::string& text, int size, bool bold);
};

// Breaks the runs into lines first and places the pieces afterwards. A missing font ends it early
// with no pieces and a zero size, so callers draw nothing. A wrapWidth of 0 or less means lines
// break only at newlines.
Layout TextRenderer::Impl::BuildLayout(std::string_view markup, int size, bool bold, float wrapWidth) {
    Layout layout;
    layout.runs = ParseRichText(markup);
    TTF_Font* regular = Font(size, bold);
    if (!regular) return layout;
    layout.lineHeight = float(TTF_FontLineSkip(regular));
    bool wrap = wrapWidth > 0;

    struct Segment {
        int run;
        std::string text;
    };
    // Starts with one line, so lines.back() is valid from the beginning and even empty text gets
    // the height of one line.
    std::vector<std::vector<Segment>> lines(1);
    std::vector<Segment> pendingSpace;  // spaces shown only if a word follows on the same line
    float lineWidth = 0;

    // Neighbouring words of one run on one line join into a single segment, which later needs a
    // single texture and draw.
    auto appendTo = [](std::vector<Segment>& line, int run, std::string_view text) {
        if (!line.empty() && line.back().run == run)
            line.back().text += text;
        else
            line.push_back({run, std::string(text)});
    };
    // Dropping the pending spaces keeps them off both the end of the old line and the start of the
    // new one.
    auto newLine = [&] {
        lines.emplace_back();
        pendingSpace.clear();
        lineWidth = 0;
    };

    for (int r = 0; r < int(layout.runs.size()); ++r) {
        const RichTextRun& run = layout.runs[r];
        TTF_Font* font = Font(size, bold || run.bold);
        if (!font) return layout;
        std::string_view text = run.text;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                newLine();
                ++i;
                continue;
            }
            if (text[i] == ' ') {
                size_t end = text.find_first_not_of(' ', i);
                if (end == std::string_view::npos) end = text.size();
                // The run is stored with the spaces because their width depends on the font of the
                // run they came from, which may differ from that of the next word.
                pendingSpace.push_back({r, std::string(text.substr(i, end - i))});
                i = end;
                continue;
            }
            // A word ends at a space, a newline or the end of its run, so each word is measured in
            // one font.
            size_t end = text.find_first_of(" \n", i);
            if (end == std::string_view::npos) end = text.size();
            std::string word(text.substr(i, end - i));
            i = end;

            float spaceWidth = 0;
            for (const auto& s : pendingSpace) spaceWidth += Width(Font(size, bold || layout.runs[s.run].bold), s.text);
            float wordWidth = Width(font, word);
            // With a wrap width of 100, 60 used, a space of 5 and a word of 40, the sum 105 is too
            // wide: the word starts a new line and the space is dropped. An empty line takes its
            // word regardless, otherwise empty lines would pile up.
            if (wrap && !lines.back().empty() && lineWidth + spaceWidth + wordWidth > wrapWidth) {
                newLine();
            } else {
                for (const auto& s : pendingSpace) appendTo(lines.back(), s.run, s.text);
                lineWidth += spaceWidth;
                pendingSpace.clear();
            }
            // A word wider than the whole line is cut between characters.
            while (wrap && wordWidth > wrapWidth && lines.back().empty()) {
                size_t cut = 0, next = 0;
                while (next < word.size()) {
                    // Steps by whole UTF-8 sequences so that none is split; the limit stops a
                    // truncated sequence at the end of the word from running past it.
                    size_t step = std::min(Utf8Length((unsigned char)word[next]), word.size() - next);
                    // The first character is accepted even if it alone is too wide, so each round
                    // makes progress. With glyphs 10 wide and a wrap width of 30, eight letters
                    // become 3, 3 and 2.
                    if (cut > 0 && Width(font, word.substr(0, next + step)) > wrapWidth) break;
                    next += step;
                    cut = next;
                }
                // A single character that is wider than the line cannot be cut further; it goes to
                // the append below.
                if (cut >= word.size()) break;
                appendTo(lines.back(), r, word.substr(0, cut));
                word = word.substr(cut);
                wordWidth = Width(font, word);
                newLine();
            }
            appendTo(lines.back(), r, word);
            lineWidth += wordWidth;
        }
    }
    // Leading spaces of the text's last line (e.g. text that is only spaces) are kept.
    if (lines.back().empty())
        for (const auto& s : pendingSpace) appendTo(lines.back(), s.run, s.text);

    for (int l = 0; l < int(lines.size()); ++l) {
        float x = 0;
        for (auto& seg : lines[l]) {
            TTF_Font* font = Font(size, bold || layout.runs[seg.run].bold);
            // Measured again for the joined segment, whose width need not equal the sum of its
            // words, and before the text is moved out in the next statement.
            float w = Width(font, seg.text);
            layout.pieces.push_back({std::move(seg.text), seg.run, l, x});
            x += w;
        }
        layout.lineWidths.push_back(x);
        layout.size.x = std::max(layout.size.x, x);
    }
    // Empty lines count: two newlines in a row between words give three line heights.
    layout.size.y = layout.lineHeight * float(lines.size());
    return layout;
}

// The key holds everything the layout depends on: markup, size, weight and wrap width, the latter
// rounded, so widths of 199.6 and 200.4 share one entry. The result points into the cache, so use
// it before asking for another layout.
const Layout* TextRenderer::Impl::GetLayout(std::string_view markup, int size, bool bold, float wrapWidth) {
    std::string key(markup);
    key += '\x1f';
    key += std::to_string(size);
    key += bold ? 'b' : 'r';
    key += std::to_string(int(std::lround(std::max(0.0f, wrapWidth))));
    if (const Layout* found = layouts.Find(key)) return found;
    return &layouts.Insert(key, BuildLayout(markup, size, bold, wrapWidth));
}

const PieceTexture* TextRenderer::Impl::GetPiece(const std::string& text, int size, bool bold) {
    SDL_Renderer* renderer = draw ? draw->Device().NativeRenderer() : nullptr;
    std::uint64_t rendererId = draw ? draw->Device().RendererId() : 0;
    if (!renderer) return nullptr;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(size);
    key += bold ? 'b' : 'r';
    // An entry from an earlier renderer is not used; the piece is rendered again and inserted
    // under the same key.
    if (PieceTexture* found = pieces.Find(key); found && found->rendererId == rendererId) return found;
    TTF_Font* font = Font(size, bold);
    if (!font) return nullptr;
    // Rendered white: the tint of the quad gives each piece its colour, so one texture serves
    // every colour the text is shown in.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    PieceTexture piece;
    piece.texture = SDL_CreateTextureFromSurface(renderer, surface);
    piece.rendererId = rendererId;
    piece.w = surface->w;
    piece.h = surface->h;
    SDL_FreeSurface(surface);
    // Failures are not cached, so the next draw tries again.
    if (!piece.texture) return nullptr;
    SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
    ++piecesRendered;
    return &pieces.Insert(key, piece);
}

TextRenderer::TextRenderer(Draw2D* draw) : impl_(std::make_unique<Impl>()) {
    impl_->draw = draw;
    if (TTF_Init() != 0) {
        LogLine("Cannot start the font library: ", TTF_GetError());
        // Makes Font return null from the start, while ttfStarted stays false so that the
        // destructor skips TTF_Quit.
        impl_->fontsMissing = true;
        return;
    }
    impl_->ttfStarted = true;
}

TextRenderer::~TextRenderer() {
    // The order matters: textures go while the drawer can still be flushed, and fonts must be
    // closed before TTF_Quit shuts the library down.
    impl_->pieces.Clear();
    for (auto& [key, font] : impl_->fonts) TTF_CloseFont(font);
    if (impl_->ttfStarted) TTF_Quit();
}

// Opens the regular font at size 16 if it is not open yet, so the first call may load a file.
bool TextRenderer::IsReady() const { return impl_->Font(16, false) != nullptr; }

int TextRenderer::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = impl_->Font(pixelSize, bold);
    return font ? TTF_FontLineSkip(font) : 0;
}

Vec2 TextRenderer::MeasureText(std::string_view markup, int pixelSize, bool bold, float wrapWidth) {
    const Layout* layout = impl_->GetLayout(markup, pixelSize, bold, wrapWidth);
    return layout->size;
}

void TextRenderer::DrawText(std::string_view markup, Rect r, int pixelSize, Color baseColor, HAlign hAlign,
                            VAlign vAlign, bool wrap, bool bold) {
    if (!impl_->draw || markup.empty() || baseColor.a <= 0) return;
    // At least 1, since a width of 0 would mean no wrapping to BuildLayout. The layout stays valid
    // through the loop below because GetPiece fills the other cache.
    const Layout* layout = impl_->GetLayout(markup, pixelSize, bold, wrap ? std::max(1.0f, r.w) : 0);
    float top = r.y;
    // Centres the block of all lines: height 20 in a rectangle of 50 starts 15 down. A taller
    // block sticks out evenly above and below.
    if (vAlign == VAlign::Middle) top = r.y + (r.h - layout->size.y) * 0.5f;
    if (vAlign == VAlign::Bottom) top = r.Bottom() - layout->size.y;
    for (const Piece& piece : layout->pieces) {
        const RichTextRun& run = layout->runs[piece.run];
        const PieceTexture* tex = impl_->GetPiece(piece.text, pixelSize, bold || run.bold);
        if (!tex) continue;
        // Each line is aligned by its own width: centred in 200, a line of 80 starts at 60 and one
        // of 120 at 40.
        float lineWidth = layout->lineWidths[piece.line];
        float left = r.x;
        if (hAlign == HAlign::Center) left = r.x + (r.w - lineWidth) * 0.5f;
        if (hAlign == HAlign::Right) left = r.Right() - lineWidth;
        // Whole pixels keep glyph edges sharp.
        float x = std::round(left + piece.x), y = std::round(top + layout->lineHeight * float(piece.line));
        Color color = baseColor;
        // A tag alpha of 0.5 under a base alpha of 0.5 draws at 0.25.
        if (run.hasColor) color = {run.color.r, run.color.g, run.color.b, run.color.a * baseColor.a};
        impl_->draw->DrawTextureScreen(tex->texture, {x, y, float(tex->w), float(tex->h)}, color);
    }
}

std::u32string TextRenderer::MissingGlyphs(std::string_view s, bool bold) {
    std::u32string missing;
    TTF_Font* font = impl_->Font(16, bold);
    for (size_t i = 0; i < s.size();) {
        const size_t n = std::min(Utf8Length(static_cast<unsigned char>(s[i])), s.size() - i);
        // The mask keeps the payload bits of the lead byte, 0x1f, 0x0f or 0x07 for lengths 2, 3
        // and 4. Bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t c = n == 1 ? static_cast<unsigned char>(s[i]) : static_cast<unsigned char>(s[i]) & (0x7f >> n);
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        i += n;
        if (c == '\n') continue;
        // Without a font each distinct character counts as missing. Newlines are skipped above, as
        // the layout uses them for line breaks and draws no glyph.
        if ((!font || !TTF_GlyphIsProvided32(font, c)) && missing.find(c) == std::u32string::npos) missing += c;
    }
    return missing;
}

TextRenderer::CacheStats TextRenderer::Stats() const {
    return {impl_->pieces.Size(), impl_->layouts.Size(), impl_->piecesRendered};
}

}  // namespace ct
