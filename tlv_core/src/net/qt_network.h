#pragma once

#include "net/network.h"

#include <memory>

namespace tlv::net {

// The network module's network, on Qt Network. The host loads it through NetworkModuleClient;
// tests and tools that link the module register it directly.
std::unique_ptr<Network> makeQtNetwork();

}  // namespace tlv::net
