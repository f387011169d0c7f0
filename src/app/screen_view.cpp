/*
 * Describes as text what a player would see: a heading line, then any advert, then the canvases
 * among the scene's roots. A recursive printer walks each canvas, writes texts as it meets them
 * and gathers neighbouring buttons into one row. That row is pending state, so it must be flushed
 * before anything else is written and once more at the end.
 */
#include "app/screen_view.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/ads/ad_screen.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/tap_blocker.h"
#include "platform/ui/text.h"

namespace bl {

namespace {

bool ends_with(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The comparisons are strict: on a screen 800 wide, a rectangle starting at x = 800 is off, while
// one starting at 799 still counts.
bool on_screen(const Engine& engine, const Object& o) {
  const auto rect = screen_rect(o);
  if (!rect) return true;  // a plain grouping node: its children decide
  const float w = float(engine.app().screen_width()), h = float(engine.app().screen_height());
  return rect->max.x > 0.f && rect->min.x < w && rect->max.y > 0.f && rect->min.y < h;
}

// "[Play]", "[2 locked]": the button's own label, else its name.
std::string button_text(const Object& o) {
  std::string label = o.name();
  if (const Object* l = o.find_child("Label"); l && l->active_in_hierarchy())
    if (const Text* t = l->get<Text>(); t && !t->text().empty()) label = t->text();
  // Only direct children are looked at, and each active blocker adds the word again.
  for (const Object* child : o.children())
    if (child->active_in_hierarchy() && child->get<TapBlocker>()) label += " locked";
  return "[" + label + "]";
}

class Printer {
 public:
  Printer(const Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

  void object(const Object& o, int depth) {
    // Returning here drops the whole subtree, even a child that would itself reach onto the
    // screen.
    if (!o.active_in_hierarchy() || !on_screen(engine_, o)) return;
    if (o.get<Button>()) {
      buttons_ += (buttons_.empty() ? "" : " ") + button_text(o);
      // The row is indented for the last button added to it.
      button_depth_ = depth;
      return;  // its label is part of it
    }
    if (const Text* t = o.get<Text>(); t && t->enabled() && !t->text().empty()) line(depth, t->text());
    const bool heading = ends_with(o.name(), "Panel") || o.get<Canvas>();
    if (!heading) {
      for (const Object* child : o.children()) object(*child, depth);
      return;
    }
    // A panel is named only when something in it shows.
    flush_buttons();
    // The contents go to a buffer through a second printer with its own button row, because
    // whether the heading is needed is known only afterwards.
    std::ostringstream inside;
    Printer sub(engine_, inside);
    for (const Object* child : o.children()) sub.object(*child, depth + 1);
    sub.flush_buttons();
    if (inside.tellp() > 0) out_ << std::string(std::size_t(depth) * 2, ' ') << "# " << o.name() << '\n' << inside.str();
  }
  void flush_buttons() {
    if (buttons_.empty()) return;
    out_ << std::string(std::size_t(button_depth_) * 2, ' ') << buttons_ << '\n';
    buttons_.clear();
  }

 private:
  void line(int depth, const std::string& text) {
    // Buttons met before this text must come out above it to keep the tree's order.
    flush_buttons();
    out_ << std::string(std::size_t(depth) * 2, ' ') << text << '\n';
  }

  const Engine& engine_;
  std::ostream& out_;
  std::string buttons_;
  int button_depth_ = 0;
};

}  // namespace

void describe_screen(const Engine& engine, std::ostream& out) {
  char head[128];
  // A long scene name is cut to fit the buffer, which may lose the frame and time after it.
  std::snprintf(head, sizeof head, "== %s, frame %llu, %.2f s ==", engine.active_scene_name().c_str(),
                static_cast<unsigned long long>(engine.time().frame_count), engine.time().time);
  out << head << '\n';
  // Adverts on screen come first: a full-screen one covers everything, the banner lies on top.
  if (const AdScreen* ads = engine.service<AdScreen>(); ads && ads->on_screen()) {
    if (const FullScreenAdvert* a = ads->top()) {
      out << "# Advert (" << format_name(a->format) << ", " << a->service << ")\n  " << a->title << '\n';
      if (!a->body.empty()) out << "  " << a->body << '\n';
      if (a->format == AdFormat::RewardedVideo) {
        char left[48];
        // Rounded up, so 4.2 seconds reads as 5 and 0 appears only when no time is left.
        std::snprintf(left, sizeof left, "%.0f", double(std::ceil(a->seconds_left)));
        out << "  " << (a->finished ? std::string("video ended") : std::string(left) + " s left") << '\n';
      }
      out << "  [Close]\n";
      // Nothing under a full-screen advert is described, whereas a banner leaves the canvases to
      // follow.
      return;
    }
    if (ads->banner().visible)
      out << "# Banner (" << position_name(ads->banner().position) << ")\n  " << ads->banner().text << '\n';
  }
  Printer printer(engine, out);
  for (const Object* root : engine.roots())
    if (root->get<Canvas>()) {
      printer.object(*root, 0);
      printer.flush_buttons();
    }
}

}  // namespace bl
