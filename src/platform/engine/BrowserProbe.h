#pragma once
// What a browser check (or a bug report) can ask the running game from the page's script
// (browser build only), so that it can tap what a player sees:
//   Module.ccall('crosstown_locate', 'string', ['string'], ['Canvas/Top_Panel/pause_button'])
//     "X Y": where that active object is on the canvas, in canvas pixels (a UI element's centre,
//     a world object's position through the main camera); "" when it is not there.
//   Module.ccall('crosstown_game_time', 'number', [], [])   the game clock, in seconds.
#ifdef __EMSCRIPTEN__
namespace ct {

class Engine;

namespace BrowserProbe {
// The engine the questions are about, for as long as it runs.
void Attach(Engine& engine);
}  // namespace BrowserProbe

}  // namespace ct
#endif
