// The network module's one exported function (see NetworkModuleClient).
#include "net/qt_network.h"

#ifdef _WIN32
#define TLV_NETWORK_EXPORT __declspec(dllexport)
#else
#define TLV_NETWORK_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TLV_NETWORK_EXPORT tlv::net::Network* tlvCreateNetwork() {
    return tlv::net::makeQtNetwork().release();
}

// The entry point's type as the app calls it.
static_assert(std::is_same_v<decltype(&tlvCreateNetwork), TlvCreateNetwork>);
