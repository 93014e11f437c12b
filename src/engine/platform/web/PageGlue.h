#pragma once

// The page around the game (the browser build's only JavaScript beside page-pre.js): the history
// entry that turns the back button into a key of the game, whether the page is shown, and the
// marks of the start-up's steps on the page's performance timeline.

namespace engine::PageGlue {

// Adds a history entry of the game's own, so that the phone's back button (or the browser's) stays
// on the page and is counted instead; each press puts the entry back.
void CatchBackButton();
// Presses of the back button since the last call.
int TakeBackPresses();
// False while the page is hidden (another tab, the phone's home screen, a locked screen).
bool PageShown();
// Puts "updraft:NAME" on the page's performance timeline (performance.mark), where the page and
// bench/web_budget.mjs read how long each step of the start took.
void Mark(const char* name);

}  // namespace engine::PageGlue
