/*
 * Checks that endpoint text is read strictly, with one accepted spelling for each address and
 * port, so that Text gives back what Parse took.
 */
#include <gtest/gtest.h>

#include "engine/net/Ipv4Endpoint.h"

namespace {

using engine::Ipv4Endpoint;

TEST(Ipv4Endpoint, ParsesOnlyADottedAddressWithAPort) {
  const auto good = Ipv4Endpoint::Parse("192.168.0.255:26950");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->address, (std::array<std::uint8_t, 4>{192, 168, 0, 255}));
  EXPECT_EQ(good->port, 26950);
  EXPECT_EQ(good->Text(), "192.168.0.255:26950");
  EXPECT_TRUE(Ipv4Endpoint::Parse("0.0.0.0:1"));
  EXPECT_TRUE(Ipv4Endpoint::Parse("127.0.0.1:65535"));

  // Signs, spaces, names and leading zeros are refused, though a lone 0 is a valid address part.
  // The last port does not fit in 32 bits, so it must not wrap round into the valid range 1 to
  // 65535.
  for (const char* bad : {"", "127.0.0.1", "127.0.0.1:", ":80", "127.0.0:80", "127.0.0.1.5:80", "256.0.0.1:80",
                          "127.0.0.01:80", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:080", "127.0.0.1:8x",
                          "a.b.c.d:80", "127.0.0.-1:80", "127.0.0.+1:80", " 127.0.0.1:80", "127.0.0.1:80 ",
                          "localhost:80", "127.0.0.1:99999999999"})
    EXPECT_FALSE(Ipv4Endpoint::Parse(bad)) << "'" << bad << "'";

  EXPECT_TRUE(Ipv4Endpoint::ParseAddress("10.0.0.1"));
  EXPECT_FALSE(Ipv4Endpoint::ParseAddress("10.0.0.1:5"));
  EXPECT_FALSE(Ipv4Endpoint::ParseAddress("10.0..1"));
}

}  // namespace
