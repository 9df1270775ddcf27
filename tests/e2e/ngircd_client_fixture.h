// The client against a real ngircd (the generic fixture in server_client_fixture.h).
#pragma once

#include "e2e/ngircd_fixture.h"
#include "e2e/server_client_fixture.h"

namespace e2e {

// What ngircd makes of the login's user name (no ident) and address.
inline constexpr char kClientPrefix[] = ":zclient!~zclient@127.0.0.1";

class NgircdClientTest : public ServerClientTest<Ngircd, NgircdOptions> {
 protected:
  explicit NgircdClientTest(NgircdOptions options = {}) : ServerClientTest(options) {}
};

}  // namespace e2e
