#pragma once
#include <string>

#include "Svg.h"

// PNG of straight RGBA pixels.
bool EncodePng(const Pixels& px, std::string* out, std::string* error);
// Baseline JPEG of the RGB channels (alpha ignored).
bool EncodeJpeg(const Pixels& px, int quality, std::string* out, std::string* error);
