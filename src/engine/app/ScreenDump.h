#pragma once

namespace engine {

// The dump sections of what is on screen: every widget ("widgets", by object path: visible, the
// text of a text, value and maximum of a slider), the advertising service ("AdService": mode,
// overlay, requests) and the links asked for ("links").
void RegisterScreenDumpSections();

}  // namespace engine
