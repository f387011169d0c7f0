// The operations the scene builders add to the shared table: "ClosePanel.Close", "CustomiseEntry.Enter". Called from
// register_game(); the main scene's builder also calls it before it binds, since a missing entry
// would stop the build. Registering twice is harmless.
#pragma once

namespace bl {

void register_scene_operations();

}  // namespace bl
