// The least a desktop window of this game can do: the same window on the same renderer (SDL's
// software renderer straight into the window's framebuffer, as the game draws on a display
// without hardware OpenGL), the same Korean font found the same way, one line of text, presented
// N frames at 60 per second, then quit. The desktop backend's start-up time, CPU and memory are
// measured against this program.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/sdl/font_lookup.h"

// The result is main's exit status, so each failing step below is a single return, with the reason
// on stderr.
static int Fail(const std::string& line) {
    std::fprintf(stderr, "bench_minimal_sdl: %s\n", line.c_str());
    return 1;
}

int main(int argc, char** argv) {
    int frames = 1;
    std::string fontFile;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc)
            fontFile = argv[++i];
        else
            return Fail(std::string("unknown argument ") + argv[i] +
                        " (use --frames N, --font FILE)");
    }

    engine::FontFiles fonts;
    std::string error;
    if (!engine::FindKoreanFont(fontFile, fonts, error)) return Fail(error);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return Fail(std::string("cannot open a window: ") + SDL_GetError());
    if (TTF_Init() != 0) return Fail(TTF_GetError());
    SDL_Window* window =
        SDL_CreateWindow("초성 퀴즈", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return Fail(std::string("cannot open a window: ") + SDL_GetError());
    int software = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0)
            software = i;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, software, 0);
    if (!renderer) return Fail(SDL_GetError());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);

    TTF_Font* font = TTF_OpenFontIndex(fonts.regular.c_str(), h * 64 / 1280, fonts.regularIndex);
    if (!font) return Fail(TTF_GetError());
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "초성 퀴즈", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (!text) return Fail(SDL_GetError());
    SDL_Rect dst{(w - surface->w) / 2, (h - surface->h) / 2, surface->w, surface->h};
    SDL_FreeSurface(surface);

    bool quit = false;
    for (int frame = 0; frame < frames && !quit; ++frame) {
        const Uint64 start = SDL_GetTicks64();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(renderer, 0x2b, 0x21, 0x18, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, text, nullptr, &dst);
        SDL_RenderPresent(renderer);
        const Uint64 spent = SDL_GetTicks64() - start;
        if (frame + 1 < frames && spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
    }

    SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
