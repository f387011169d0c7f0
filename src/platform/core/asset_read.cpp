#include "platform/core/asset_read.h"

#include <sys/stat.h>

#include <SDL2/SDL_rwops.h>

namespace bl {

namespace {

AssetPackage installed_package = nullptr;

// On the file system SDL reads the file itself; elsewhere the package is asked.
SDL_RWops* open_asset(const std::filesystem::path& file, bool on_disk) {
  return on_disk || !installed_package ? SDL_RWFromFile(file.c_str(), "rb") : installed_package(file.c_str());
}

}  // namespace

void set_asset_package(AssetPackage package) { installed_package = package; }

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
  SDL_RWops* in = open_asset(file, on_disk);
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

bool asset_exists(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) return S_ISREG(st.st_mode);  // never opened: it may be a FIFO
  SDL_RWops* in = open_asset(file, false);
  if (!in) return false;
  SDL_RWclose(in);
  return true;
}

}  // namespace bl
