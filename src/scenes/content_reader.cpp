/*
 * Parses one JSON content file and hands out its values checked, turning a fault into an exception
 * whose message names the file and, where known, the field. Constructing a ContentFile reads and
 * parses the whole text; a reader then passes each node through a shape check (object, array)
 * before the value checks convert what is in it. A Field travels alongside the node and grows with
 * each step down, so that fail can print the path. The checks are const and change nothing in the
 * parsed file.
 */
#include "scenes/content_reader.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/asset_read.h"

namespace bl::content_detail {

namespace {

// Integers are tested before is_number, which is true for them as well and would have 5 called a
// number with a fraction.
const char* type_word(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a boolean";
  if (v.is_number_integer() || v.is_number_unsigned()) return "an integer";
  if (v.is_number()) return "a number with a fraction";
  if (v.is_string()) return "a text";
  if (v.is_array()) return "an array";
  return "an object";
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is for people.
std::string plain_parse_message(const char* what) {
  const char* close = std::strchr(what, ']');
  std::string out = close ? close + 1 : what;
  if (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return out;
}

std::string join_keys(std::initializer_list<const char*> a, std::initializer_list<const char*> b) {
  std::string out;
  for (auto list : {a, b})
    for (const char* k : list) {
      if (!out.empty()) out += ", ";
      out += k;
    }
  return out;
}

}  // namespace

// =============================================================================================
// Field paths
// =============================================================================================

Field Field::operator[](std::string_view key) const {
  // An empty path adds no dot, so Field("") followed by "cars", 3 and "price" reads
  // "cars[3].price".
  return Field(path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

Field Field::operator[](std::size_t index) const { return Field(path_ + "[" + std::to_string(index) + "]"); }

// =============================================================================================
// The file
// =============================================================================================

ContentFile::ContentFile(const std::filesystem::path& folder, const char* name)
    : display_((folder / name).string()) {
  std::string bytes, why;
  // The failing cases have no break because fail throws; if it returned, Missing would run on into
  // the default.
  switch (read_asset(folder / name, kMaxFileBytes, bytes, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing: fail("cannot be read (missing file?)");
    default: fail("cannot be read: " + why);
  }
  // Where the parser is, so that a value it cannot hold (1e999) is reported with its field.
  struct Level {
    bool array;
    std::size_t index;  // of an array: the entries read so far
    std::string key;    // of an object: the last key read
  };
  std::vector<Level> levels;
  // Runs at the parser's events and keeps one Level per open object or array. A closing bracket
  // first pops its own level and then counts as a finished entry of the array around it, so index
  // is that of the entry being read. Returning true keeps the parsed value.
  const auto track = [&](int, json::parse_event_t event, json& parsed) {
    using E = json::parse_event_t;
    if (event == E::object_start || event == E::array_start) levels.push_back({event == E::array_start, 0, {}});
    if (event == E::key && !levels.empty()) levels.back().key = parsed.get<std::string>();
    if (event == E::object_end || event == E::array_end) levels.pop_back();
    if (event == E::value || event == E::object_end || event == E::array_end)
      if (!levels.empty() && levels.back().array) ++levels.back().index;
    return true;
  };
  try {
    root_ = json::parse(bytes, track);
  } catch (const json::parse_error& e) {
    // parse_error derives from json::exception, so it has to be caught first.
    fail("is not valid JSON: " + plain_parse_message(e.what()));
  } catch (const json::exception& e) {
    std::string path;
    // With a bad number at cars[3].price the levels are an object at key "cars", an array with 3
    // entries done and an object at key "price", which join to that path. An object whose first
    // key is not yet read adds nothing.
    for (const Level& l : levels) {
      if (l.array) path += "[" + std::to_string(l.index) + "]";
      else if (!l.key.empty()) path += (path.empty() ? "" : ".") + l.key;
    }
    const std::string what = e.id == 406 ? "is a number too large to hold (" + plain_parse_message(e.what()) + ")"
                                         : "is not valid JSON: " + plain_parse_message(e.what());
    if (path.empty()) fail(what);
    fail(Field(path), what);
  }
  if (!root_.is_object()) fail("must hold one JSON object at the top");
}

// Never returns: the checks below index and convert right after a test, relying on the throw to
// have left on bad input.
void ContentFile::fail(const Field& field, std::string_view what) const {
  throw ContentFault{display_ + ": " + field.path() + ": " + std::string(what)};
}

void ContentFile::fail(std::string_view what) const { throw ContentFault{display_ + ": " + std::string(what)}; }

// =============================================================================================
// Shapes
// =============================================================================================

const json& ContentFile::object(const json& v, const Field& f, std::initializer_list<const char*> required,
                                std::initializer_list<const char*> optional) const {
  if (!v.is_object()) fail(f, std::string("must be an object, not ") + type_word(v));
  // Missing keys are looked for before unknown ones, so a misspelt required key is reported as
  // missing under its right name.
  for (const char* key : required)
    if (!v.contains(key)) fail(f[key], "is missing");
  for (const auto& [key, value] : v.items()) {
    bool known = false;
    for (auto list : {required, optional})
      for (const char* k : list) known = known || key == k;
    if (!known) fail(f[key], "unknown field (expected " + join_keys(required, optional) + ")");
  }
  return v;
}

const json& ContentFile::array(const json& v, const Field& f, std::size_t min_size) const {
  if (!v.is_array()) fail(f, std::string("must be an array, not ") + type_word(v));
  if (v.size() < min_size) fail(f, "must hold at least " + std::to_string(min_size) + " entries, not " +
                                       std::to_string(v.size()));
  return v;
}

// =============================================================================================
// Values
// =============================================================================================

int ContentFile::integer(const json& v, const Field& f, int min, int max, std::string_view rule) const {
  // Goes by how the parser stored the number, so 5.0 is refused although its fraction is zero.
  const bool whole = v.is_number_integer() || v.is_number_unsigned();
  if (!whole) fail(f, std::string("must be ") + std::string(rule));
  // The cap of 2^40 lies above any int, so 18446744073709551615 still exceeds max and is refused;
  // cast without the cap it would become -1.
  const long long n = v.is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                   v.get<unsigned long long>(), 1ull << 40))
                                             : v.get<long long>();
  // The value as written: a huge unsigned one must not be reported as the clamp above.
  const std::string written = v.is_number_unsigned() ? std::to_string(v.get<unsigned long long>()) : std::to_string(n);
  if (n < min || n > max) fail(f, std::string("must be ") + std::string(rule) + ", not " + written);
  return static_cast<int>(n);
}

float ContentFile::number(const json& v, const Field& f) const {
  if (!v.is_number()) fail(f, std::string("must be a number, not ") + type_word(v));
  const double d = v.get<double>();
  // Tested as a double, before the narrowing to float can round the value.
  if (!std::isfinite(d) || std::fabs(d) > 1e6) fail(f, "must be a finite number within +-1000000");
  return static_cast<float>(d);
}

bool ContentFile::boolean(const json& v, const Field& f) const {
  if (!v.is_boolean()) fail(f, std::string("must be true or false, not ") + type_word(v));
  return v.get<bool>();
}

std::string ContentFile::text(const json& v, const Field& f) const {
  if (!v.is_string()) fail(f, std::string("must be a text, not ") + type_word(v));
  std::string s = v.get<std::string>();
  if (s.empty()) fail(f, "must not be empty");
  return s;
}

Vec3 ContentFile::vec3(const json& v, const Field& f) const {
  // The size is tested first because indexing a const json array past its end is undefined.
  if (!v.is_array() || v.size() != 3) fail(f, "must be an array of 3 numbers [x, y, z]");
  return {number(v[0], f[0]), number(v[1], f[1]), number(v[2], f[2])};
}

glm::vec2 ContentFile::vec2(const json& v, const Field& f) const {
  if (!v.is_array() || v.size() != 2) fail(f, "must be an array of 2 numbers");
  return {number(v[0], f[0]), number(v[1], f[1])};
}

glm::vec2 ContentFile::positive_vec2(const json& v, const Field& f) const {
  const glm::vec2 s = vec2(v, f);
  // Zero is refused along with negative values, and the fault names the component, as in
  // "size[1]".
  for (int k = 0; k < 2; ++k)
    if (s[k] <= 0.f) fail(f[std::size_t(k)], "must be greater than 0");
  return s;
}

Vec3 ContentFile::positive_vec3(const json& v, const Field& f) const {
  const Vec3 s = vec3(v, f);
  for (int k = 0; k < 3; ++k)
    if (s[k] <= 0.f) fail(f[std::size_t(k)], "must be greater than 0");
  return s;
}

Color ContentFile::hex_color(const json& v, const Field& f) const {
  // Anything but a string becomes an empty one and fails the length test, so all malformed colours
  // share one message.
  const std::string s = v.is_string() ? v.get<std::string>() : std::string();
  bool ok = s.size() == 7 && s[0] == '#';
  // std::isxdigit is undefined for negative values, which a non-ASCII byte would be where char is
  // signed; hence the cast.
  for (std::size_t k = 1; ok && k < s.size(); ++k) ok = std::isxdigit(static_cast<unsigned char>(s[k])) != 0;
  if (!ok) fail(f, "must be a colour written \"#RRGGBB\"");
  // The digits are already checked, so stoi cannot throw. "#FF8000" gives 1, 128 / 255 = 0.502 and
  // 0; alpha is fixed at 1.
  const auto channel = [&](std::size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.f; };
  return {channel(1), channel(3), channel(5), 1.f};
}

}  // namespace bl::content_detail
