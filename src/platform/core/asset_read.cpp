#include "platform/core/asset_read.h"

#include <sys/stat.h>

#include <SDL2/SDL_rwops.h>

namespace bl {

FileRead read_asset(const std::filesystem::path& file, std::size_t max_bytes, std::string& out, std::string& why) {
  out.clear();
  why.clear();
  // On the file system, only a regular file: SDL would open a FIFO and wait on it.
  struct stat st {};
  const bool on_disk = ::stat(file.c_str(), &st) == 0;
  if (on_disk && !S_ISREG(st.st_mode)) {
    why = std::string(file_kind_words(unsigned(st.st_mode))) + ", not a regular file";
    return FileRead::NotRegular;
  }
  if (on_disk && std::size_t(st.st_size) > max_bytes) {
    why = std::to_string(st.st_size) + " bytes, more than the " + std::to_string(max_bytes) + " allowed";
    return FileRead::TooLarge;
  }
  SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
  if (!in) {
    if (!on_disk) return FileRead::Missing;  // nor in the app's package
    why = SDL_GetError();
    return FileRead::Failed;
  }
  char buf[16384];
  FileRead result = FileRead::Ok;
  while (true) {
    const std::size_t n = SDL_RWread(in, buf, 1, sizeof buf);
    if (n == 0) break;
    if (out.size() + n > max_bytes) {
      why = "grew past the " + std::to_string(max_bytes) + " bytes allowed while it was read";
      result = FileRead::TooLarge;
      break;
    }
    out.append(buf, n);
  }
  SDL_RWclose(in);
  if (result != FileRead::Ok) out.clear();
  return result;
}

}  // namespace bl
