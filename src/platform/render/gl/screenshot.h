// Saves what the window's framebuffer holds as a PNG.
#pragma once
#include <filesystem>
#include <string>

namespace bl {

// Reads the `width` x `height` pixels of the bound draw framebuffer (before the buffers are
// swapped) and writes them to `file`. False, with `error` set, when the file cannot be written.
bool save_framebuffer_png(int width, int height, const std::filesystem::path& file, std::string& error);

}  // namespace bl
