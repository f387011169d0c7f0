// What the game asks of the device: data folder, outside addresses, quitting, memory and screen.
// The window runner and the headless runner each provide one.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

enum class ScreenOrientation { Landscape, Portrait };

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual std::filesystem::path data_folder() const = 0;
  virtual void open_url(std::string_view url) = 0;
  virtual void quit() = 0;
  virtual bool quit_requested() const = 0;
  virtual int device_memory_mb() const = 0;
  virtual int screen_width() const = 0;
  virtual int screen_height() const = 0;
  // Pixels per inch of the screen, or 0 when nothing says; then sizes in millimetres (the
  // smallest button, the safe margin) are left out and the layout is as built.
  virtual float screen_dpi() const { return 0.f; }
  // Pixels kept clear at both ends of the screen's long side, where a phone has its camera
  // cut-out and its rounded corners: the HUD kept to the screen's sides stays inside.
  virtual float safe_margin_px() const { return 0.f; }
  ScreenOrientation orientation() const {
    return screen_width() >= screen_height() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
  }
};

// No device: addresses are logged and recorded, quitting sets a flag, the screen is a fixed size.
// A window run sets `url_opener`, and addresses then go to the player's browser (browser.h).
class HeadlessServices final : public AppServices {
 public:
  explicit HeadlessServices(std::filesystem::path data_folder, int width = 1280, int height = 720)
      : data_folder_(std::move(data_folder)), width_(width), height_(height) {}

  std::filesystem::path data_folder() const override { return data_folder_; }
  void open_url(std::string_view url) override;
  void quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }
  int device_memory_mb() const override;
  int screen_width() const override { return width_; }
  int screen_height() const override { return height_; }
  void set_screen_size(int width, int height) { width_ = width; height_ = height; }
  float screen_dpi() const override { return dpi_; }
  float safe_margin_px() const override { return safe_margin_px_; }
  void set_screen_dpi(float dpi) { dpi_ = dpi > 0.f ? dpi : 0.f; }
  void set_safe_margin_px(float px) { safe_margin_px_ = px > 0.f ? px : 0.f; }
  const std::vector<std::string>& opened_urls() const { return urls_; }
  std::function<bool(std::string_view url)> url_opener;

 private:
  std::filesystem::path data_folder_;
  int width_;
  int height_;
  float dpi_ = 0.f;
  float safe_margin_px_ = 0.f;
  bool quit_ = false;
  std::vector<std::string> urls_;
};

// Memory of this machine in MiB, from the OS (0 when it cannot be read).
int system_memory_mb();

}  // namespace bl
