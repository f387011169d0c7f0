// Field readers for the content files: each one checks one value and, when it does not fit,
// throws a ContentFault naming the file and the field ("cars[3].price") and saying what it must
// be. Used only by content.cpp; the fault never leaves load_content().
#pragma once
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/math.h"
#include "platform/ui/color.h"

namespace bl::content_detail {

using nlohmann::json;

struct ContentFault {
  std::string message;
};

// A field's place in its file: "cars", then "cars[3]", then "cars[3].price".
class Field {
 public:
  explicit Field(std::string path) : path_(std::move(path)) {}
  Field operator[](std::string_view key) const;
  Field operator[](std::size_t index) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class ContentFile {
 public:
  // The largest content file read: ten times what the biggest one holds, and far from what a file
  // linked to a device would feed.
  static constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;

  // Reads and parses `folder`/`name`; a missing file, anything but a regular file (a folder, a
  // FIFO, /dev/zero), a file past kMaxFileBytes or bad JSON is a fault. A number too large to hold
  // (1e999) is reported with its field.
  ContentFile(const std::filesystem::path& folder, const char* name);

  const json& root() const { return root_; }
  const std::string& display_name() const { return display_; }

  [[noreturn]] void fail(const Field& field, std::string_view what) const;
  [[noreturn]] void fail(std::string_view what) const;

  // An object holding only the listed keys; `required` keys must be there.
  const json& object(const json& v, const Field& f, std::initializer_list<const char*> required,
                     std::initializer_list<const char*> optional = {}) const;
  const json& array(const json& v, const Field& f, std::size_t min_size) const;

  int integer(const json& v, const Field& f, int min, int max, std::string_view rule) const;
  float number(const json& v, const Field& f) const;  // finite
  bool boolean(const json& v, const Field& f) const;
  std::string text(const json& v, const Field& f) const;  // not empty
  Vec3 vec3(const json& v, const Field& f) const;
  glm::vec2 vec2(const json& v, const Field& f) const;
  glm::vec2 positive_vec2(const json& v, const Field& f) const;
  Vec3 positive_vec3(const json& v, const Field& f) const;
  Color hex_color(const json& v, const Field& f) const;  // "#RRGGBB"

  // obj[key] of an object already checked by object().
  static const json& at(const json& obj, const char* key) { return obj.at(key); }

 private:
  std::string display_;
  json root_;
};

}  // namespace bl::content_detail
