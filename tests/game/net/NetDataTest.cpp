/*
 * Checks that a Client component with a malformed ip or an out-of-range port in its data is
 * refused with a DataError when its template is instantiated.
 */
#include <gtest/gtest.h>

#include "NetTestWorld.h"
#include "engine/scene/DataError.h"

namespace {

TEST(NetData, TheServerAddressInDataMustBeADottedAddressAndAPort) {
  engine::RegisterEngineComponents();
  game::RegisterGame();
  struct Case {
    nlohmann::json client;
    bool ok;
  };
  // The first case gives neither ip nor port, so the component's defaults must pass too. Ports 0
  // and 70000 lie on either side of the range 1 to 65535.
  const Case cases[] = {
      {{{"type", "Client"}}, true},
      {{{"type", "Client"}, {"ip", "10.1.2.3"}, {"port", 4000}}, true},
      {{{"type", "Client"}, {"ip", "localhost"}}, false},
      {{{"type", "Client"}, {"ip", "10.1.2.3:4000"}}, false},
      {{{"type", "Client"}, {"port", 0}}, false},
      {{{"type", "Client"}, {"port", 70000}}, false},
  };
  for (const Case& c : cases) {
    engine::DataLibrary library;
    library.AddTemplate("T", {{"name", "T"}, {"components", {c.client}}});
    testing_support::TestEngine e(std::move(library));
    const engine::Template* t = e->Library().FindTemplate("T");
    if (c.ok) {
      EXPECT_NO_THROW(e->Instantiate(*t, {})) << c.client.dump();
    } else {
      EXPECT_THROW(e->Instantiate(*t, {}), engine::DataError) << c.client.dump();
    }
  }
}

}  // namespace
