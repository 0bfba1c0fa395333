// The reference of the desktop idle benchmark: the least an SDL2 program with a window of the
// game's size does each tick (take the events, present the window), paced by the game's clock.
// Runs until its window is closed or it is asked to end. Usage: sdl_reference_loop [WIDTH HEIGHT]
#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "game/constants.hpp"
#include "platform/sdl/media_sdl.hpp"

int main(int argc, char** argv) {
  const int width = argc == 3 ? std::atoi(argv[1]) : 1440;
  const int height = argc == 3 ? std::atoi(argv[2]) : 900;
  if (width <= 0 || height <= 0) {
    std::cerr << "usage: sdl_reference_loop [WIDTH HEIGHT]\n";
    return 2;
  }
  // The window's pixels in memory, as the game has them.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "SDL_Init: " << SDL_GetError() << '\n';
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("sdl_reference_loop", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    std::cerr << "window: " << SDL_GetError() << '\n';
    SDL_Quit();
    return 1;
  }
  const seulgi::Color background = seulgi::COLORS.BACKGROUND;
  SDL_FillRect(surface, nullptr,
               SDL_MapRGB(surface->format, background.r, background.g, background.b));
  seulgi::SdlFrameClock clock;
  for (bool running = true; running;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      running = running && event.type != SDL_QUIT;
    }
    SDL_UpdateWindowSurface(window);
    clock.tick(seulgi::FPS);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
