// The game's own files through SDL's file streams: read whole, a missing one said so, and what
// is not a regular file (a FIFO, a folder) or is past the limit refused at once.
#include "platform/core/asset_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.h"

namespace bl {
namespace {

TEST(AssetRead, ReadsAShippedFileWholeAndRefusesWhatIsNotOne) {
  test::TempFolder folder;
  const std::string bytes(40000, 'x');  // more than one read's worth
  test::write_bytes(folder / "cars.json", bytes);
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder.json");
  const struct {
    const char* name;
    std::size_t max;
    FileRead result;
  } cases[] = {
      {"cars.json", 1 << 20, FileRead::Ok},
      {"cars.json", 39999, FileRead::TooLarge},
      {"missing.json", 1 << 20, FileRead::Missing},
      {"fifo.json", 1 << 20, FileRead::NotRegular},  // at once, with no writer at its other end
      {"folder.json", 1 << 20, FileRead::NotRegular},
  };
  for (const auto& c : cases) {
    std::string out = "left over", why;
    EXPECT_EQ(read_asset(folder / c.name, c.max, out, why), c.result) << c.name << " " << c.max;
    EXPECT_EQ(out, c.result == FileRead::Ok ? bytes : "") << c.name;
    EXPECT_EQ(why.empty(), c.result == FileRead::Ok || c.result == FileRead::Missing) << c.name << ": " << why;
  }
}

}  // namespace
}  // namespace bl
