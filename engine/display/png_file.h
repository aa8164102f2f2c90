#pragma once
// PNG files of pictures, through libpng: 8-bit RGBA, top row first.
// WritePng writes to a temporary file beside `path` and renames it over, so a reader never
// sees half a picture; a failure is one error line and false, and leaves no file behind.
// ReadPng reads any PNG as 8-bit RGBA; false (with `error` set) when it cannot.
#include <string>

#include "engine/display/framebuffer.h"

namespace engine {

bool WritePng(const std::string& path, const Framebuffer& picture);
bool ReadPng(const std::string& path, Framebuffer& picture, std::string& error);

}  // namespace engine
