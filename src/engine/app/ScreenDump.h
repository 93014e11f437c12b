#pragma once

namespace engine {

// The dump sections of what is on screen: every widget ("widgets", by object path: visible, the
// text of a text, value and maximum of a slider), the advertising service ("AdService": mode,
// overlay, requests), the links asked for ("links") and, headless, every sound played ("sounds").
void RegisterScreenDumpSections();

}  // namespace engine
