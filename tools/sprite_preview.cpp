// sprite_preview: renders SVG/PNG sprites through SDL_image (nanosvg, the same path the game uses)
// and composes a contact sheet PNG on a mid-grey and a grass-green background.
//
//   sprite_preview [-o sheet.png] [-c CELL] [-s SCALE] [-n COLUMNS] file.svg...
//
// Each sprite is drawn in a cell of CELL×CELL pixels (default 160), scaled by SCALE (default: fit to
// the cell, never enlarged). Every cell is split: left half grey (#808080), right half grass (#6abe4f),
// the sprite centred across both, so transparency and contrast can be judged on both grounds.
// Built with the project: build/tools/sprite_preview
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string out = "sheet.png";
    int cell = 160;
    double scale = 0.0;  // 0 = fit
    int columns = 0;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) out = argv[++i];
        else if (a == "-c" && i + 1 < argc) cell = std::atoi(argv[++i]);
        else if (a == "-s" && i + 1 < argc) scale = std::atof(argv[++i]);
        else if (a == "-n" && i + 1 < argc) columns = std::atoi(argv[++i]);
        else files.push_back(a);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: sprite_preview [-o out.png] [-c cell] [-s scale] [-n cols] files...\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(0) != 0) { std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError()); return 1; }
    IMG_Init(IMG_INIT_PNG);
    const int n = static_cast<int>(files.size());
    if (columns <= 0) columns = std::min(n, 8);
    const int rows = (n + columns - 1) / columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cell, rows * cell, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sheet);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    int failures = 0;
    for (int i = 0; i < n; ++i) {
        const int cx = (i % columns) * cell, cy = (i / columns) * cell;
        SDL_Rect left{cx, cy, cell / 2, cell}, right{cx + cell / 2, cy, cell - cell / 2, cell};
        SDL_SetRenderDrawColor(r, 128, 128, 128, 255);
        SDL_RenderFillRect(r, &left);
        SDL_SetRenderDrawColor(r, 0x6a, 0xbe, 0x4f, 255);
        SDL_RenderFillRect(r, &right);
        SDL_Surface* s = IMG_Load(files[i].c_str());
        if (!s) {
            std::fprintf(stderr, "%s: %s\n", files[i].c_str(), IMG_GetError());
            ++failures;
            SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
            SDL_Rect bad{cx + 8, cy + 8, cell - 16, cell - 16};
            SDL_RenderFillRect(r, &bad);
            continue;
        }
        std::printf("%-60s %4d x %4d\n", files[i].c_str(), s->w, s->h);
        double k = scale;
        if (k <= 0.0) k = std::min(1.0, std::min((cell - 8.0) / s->w, (cell - 8.0) / s->h));
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        const int w = static_cast<int>(s->w * k + 0.5), h = static_cast<int>(s->h * k + 0.5);
        SDL_Rect dst{cx + (cell - w) / 2, cy + (cell - h) / 2, w, h};
        SDL_RenderCopy(r, t, nullptr, &dst);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
    }
    SDL_RenderPresent(r);
    if (IMG_SavePNG(sheet, out.c_str()) != 0) { std::fprintf(stderr, "save: %s\n", IMG_GetError()); return 1; }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(sheet);
    IMG_Quit();
    SDL_Quit();
    return failures ? 1 : 0;
}
