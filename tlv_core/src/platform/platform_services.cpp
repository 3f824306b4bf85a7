/*
 * Holds one process-wide set of services, which each registration replaces whole; references
 * handed out earlier see the new set.
 */
#include "platform/platform_services.h"

namespace tlv {
namespace {

PlatformServices& registered() {
    static PlatformServices services;
    return services;
}

}  // namespace

void registerPlatformServices(const PlatformServices& services) {
    registered() = services;
}

const PlatformServices& platformServices() {
    return registered();
}

}  // namespace tlv
