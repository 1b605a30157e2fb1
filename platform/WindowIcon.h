#pragma once
#include <string>

struct SDL_Window;

// Gives the window the picture that task bars and window lists show (PNG bytes).
// False when there is no window or the picture cannot be read.
bool SetWindowIcon(SDL_Window* window, const std::string& png);
