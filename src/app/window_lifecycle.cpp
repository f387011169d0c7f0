// A phone's app events. The system may send the game to the background at any moment (a call, the
// home button) and kill it there without another word, and it may ask for memory back.
//
//   to the background   a running level pauses (as when the window loses focus), the sound falls
//                       silent, every finger lifts, nothing is drawn, and saved progress is folded
//                       into its file, so the file alone holds it all
//   back                drawing starts again; a paused level stays paused until the player resumes
//   low memory          the renderer lets go of the meshes and textures on the GL and its targets,
//                       and the mesh library of the meshes it made; each is made again when drawn
//   terminating         the run ends as the window's close does, saved progress folded in first
//
// The events are handled on the main thread as the frame polls them: on a phone SDL holds that
// loop while the game is in the background, so the "will" and "did" events of one move come
// together, and either is enough.
#include <SDL2/SDL.h>

#include "app/runtime.h"
#include "app/window_runner.h"
#include "platform/core/log.h"
#include "platform/render/mesh_library.h"

namespace bl {

void GameWindow::handle_app_event(Uint32 type) {
  if (!runtime_) return;
  switch (type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: enter_background(); break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (!in_background_) break;
      in_background_ = false;
      redraw_ = true;  // the surface may have been made anew while away
      runtime_->ad_cap().set_window_away(!focused_);
      update_silence();
      log_info("window: back from the background");
      break;
    case SDL_APP_LOWMEMORY:
      SDL_GL_MakeCurrent(window_, context_);
      scene_->release_rebuildable();
      release_mesh_cache();
      log_info("window: low memory: the scene's meshes and textures are let go and made again as they are drawn");
      break;
    case SDL_APP_TERMINATING:
      runtime_->prefs().checkpoint();
      close_requested_ = true;
      runtime_->services().quit();
      log_info("window: the system ends the game");
      break;
    default: break;  // SDL_APP_WILLENTERFOREGROUND: drawing waits for the move to be done
  }
}

void GameWindow::enter_background() {
  if (in_background_) return;
  // As when the window loses focus: the player is met by the paused game, not by an advert.
  runtime_->ad_cap().set_window_away(true);
  pause_running_level();
  pointer_.lift_all(runtime_->engine(), runtime_->input());
  in_background_ = true;
  update_silence();
  runtime_->prefs().checkpoint();
  log_info("window: in the background: paused, silent, not drawing");
}

}  // namespace bl
