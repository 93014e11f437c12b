/*
 * Records each requested link before trying the installed opener, and logs when there is none or
 * it returns false. The opener and the list live in one static built on first use; Opened()
 * returns a reference to that list, so ClearOpened() empties it for holders too.
 */
#include "engine/links/Links.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

struct LinkState {
  Links::Opener opener;
  std::vector<std::string> opened;
};

LinkState& State() {
  static LinkState state;
  return state;
}

}  // namespace

void Links::Open(const std::string& url) {
  LinkState& s = State();
  s.opened.push_back(url);
  if (!s.opener) {
    Log::Info("Link not opened (no platform to open it): " + url);
    return;
  }
  if (!s.opener(url)) Log::Info("The platform could not open the link " + url);
}

void Links::SetOpener(Opener opener) { State().opener = std::move(opener); }
const std::vector<std::string>& Links::Opened() { return State().opened; }
void Links::ClearOpened() { State().opened.clear(); }

}  // namespace engine
