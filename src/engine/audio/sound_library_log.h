#pragma once

namespace engine {

// Routes what the sound libraries say on their own (SDL's log, libasound's error messages
// about missing cards) into the game's log as debug lines, so that a terminal shows them
// only with --verbose and a player sees the game's one line about running silent. Once per
// process; before SDL's audio starts.
void RouteSoundLibraryMessages();

}  // namespace engine
