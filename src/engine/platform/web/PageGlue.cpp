/*
 * Connects C++ to the page's JavaScript. The count of back presses lives on Module.updraftBack,
 * which CatchBackButton creates once; until then TakeBackPresses gives 0.
 */
#include "engine/platform/web/PageGlue.h"

#include <emscripten.h>

namespace engine::PageGlue {
namespace {

EM_JS(void, PageCatchBack, (), {
  if (Module.updraftBack) return;
  Module.updraftBack = {presses : 0};
  history.pushState({updraft : true}, document.title);
  window.addEventListener('popstate', function() {
    Module.updraftBack.presses++;
    // The press has just used up the pushed entry, so another goes in at once; without it the next
    // press would leave the page.
    history.pushState({updraft : true}, document.title);
  });
});

EM_JS(int, PageTakeBack, (), {
  var b = Module.updraftBack;
  if (!b) return 0;
  var n = b.presses;
  b.presses = 0;
  return n;
});

EM_JS(int, PageIsShown, (), { return document.visibilityState === 'hidden' ? 0 : 1; });

EM_JS(void, PageMark, (const char* name), {
  if (typeof performance !== 'undefined' && performance.mark) performance.mark('updraft:' + UTF8ToString(name));
});

}  // namespace

void CatchBackButton() { PageCatchBack(); }
int TakeBackPresses() { return PageTakeBack(); }
bool PageShown() { return PageIsShown() != 0; }
void Mark(const char* name) { PageMark(name); }

}  // namespace engine::PageGlue
