// A phone app's package, which a desktop has not: files that SDL's file streams find under
// paths no file system holds, as an APK's assets are. While one stands, read_asset and
// asset_exists (asset_read.h) look in it for any file not on the file system.
#pragma once
#include <map>
#include <string>

#include <SDL2/SDL_rwops.h>

#include "platform/core/asset_read.h"

namespace bl::test {

class PhonePackage {
 public:
  PhonePackage() { set_asset_package(&open); }
  ~PhonePackage() {
    set_asset_package(nullptr);
    files().clear();
  }
  PhonePackage(const PhonePackage&) = delete;
  PhonePackage& operator=(const PhonePackage&) = delete;

  void put(const std::string& path, std::string bytes) { files()[path] = std::move(bytes); }
  void drop(const std::string& path) { files().erase(path); }

 private:
  static std::map<std::string, std::string>& files() {
    static std::map<std::string, std::string> held;
    return held;
  }
  static SDL_RWops* open(const char* path) {
    const auto it = files().find(path);
    return it == files().end() ? nullptr : SDL_RWFromConstMem(it->second.data(), int(it->second.size()));
  }
};

}  // namespace bl::test
