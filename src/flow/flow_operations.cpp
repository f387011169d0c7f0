/*
 * Ties text names to CanvasManager's member functions in the global Operations table, one entry
 * for each action, so an action can be named by a string that stays the same even if the C++
 * method is renamed.
 */
#include "flow/flow_operations.h"

#include "flow/canvas_manager.h"
#include "platform/core/operations.h"

namespace bl {

void register_flow_operations() {
  // Static, so it outlives the call: the first call fills the table and later ones return at once,
  // adding no name twice. It is a plain bool with no lock, so calls must not overlap across
  // threads.
  static bool done = false;
  if (done) return;
  done = true;
  Operations& ops = Operations::global();
  // navigation
  ops.add<CanvasManager>("Play", &CanvasManager::Play);
  ops.add<CanvasManager>("CarSelect", &CanvasManager::CarSelect);
  ops.add<CanvasManager>("SetMode", &CanvasManager::SetMode);
  ops.add<CanvasManager>("SetImpMode", &CanvasManager::SetImpMode);
  ops.add<CanvasManager>("Ok", &CanvasManager::Ok);
  ops.add<CanvasManager>("CloseCarChoice", &CanvasManager::CloseCarChoice);
  ops.add<CanvasManager>("Back", &CanvasManager::Back);
  ops.add<CanvasManager>("OpenUrl", &CanvasManager::OpenUrl);
  ops.add<CanvasManager>("Exit", &CanvasManager::Exit);
  ops.add<CanvasManager>("Skip", &CanvasManager::Skip);
  // showroom
  ops.add<CanvasManager>("Next", &CanvasManager::Next);
  // Next and Previous wrap round: with 15 cars, Next from 14 gives 0 and Previous from 0 gives 14.
  ops.add<CanvasManager>("Previous", &CanvasManager::Previous);
  ops.add<CanvasManager>("OpenClass", &CanvasManager::OpenClass);
  ops.add<CanvasManager>("Buy", &CanvasManager::Buy);
  ops.add<CanvasManager>("Classes", &CanvasManager::Classes);
  // level pages and launch
  ops.add<CanvasManager>("Left", &CanvasManager::Left);
  ops.add<CanvasManager>("Right", &CanvasManager::Right);
  ops.add<CanvasManager>("SetLevel", &CanvasManager::SetLevel);
  ops.add<CanvasManager>("SetImpossibleLevel", &CanvasManager::SetImpossibleLevel);
  // These two go straight to launch, skipping the season's car check that SetLevel and
  // SetImpossibleLevel make first; launch still refuses an index outside Levels.
  ops.add<CanvasManager>("initializeLevel", &CanvasManager::initializeLevel);
  ops.add<CanvasManager>("initializeImpossibleLevel", &CanvasManager::initializeImpossibleLevel);
  // end of a level
  ops.add<CanvasManager>("NextLevel", &CanvasManager::NextLevel);
  ops.add<CanvasManager>("Restart", &CanvasManager::Restart);
  ops.add<CanvasManager>("Home", &CanvasManager::Home);
  ops.add<CanvasManager>("Pause", &CanvasManager::Pause);
  ops.add<CanvasManager>("Resume", &CanvasManager::Resume);
}

}  // namespace bl
