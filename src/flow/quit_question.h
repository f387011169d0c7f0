// QuitQuestion: "Quit Bayline?" before the game ends, so that a stray tap on Exit, or a phone's
// back button pressed once too often on the main menu, does not throw the player out. Exit opens
// the question; its Yes is CanvasManager.Exit, its No (and the way back) puts it away.
#pragma once
#include "platform/core/component.h"

namespace bl {

class QuitQuestion final : public Component {
  BL_COMPONENT(QuitQuestion)
 public:
  Object* Panel = nullptr;  // the question with its Yes and No (scene)

  void Ask();
  void Cancel();
  bool asking() const;
};

void register_quit_question_operations();

}  // namespace bl
