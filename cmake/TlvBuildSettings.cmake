# Hosts the app talks to besides the academy itself. Shipping builds set the maker's values; the
# defaults are placeholders on a reserved domain so an unconfigured build can never reach anyone.
set(TLV_LOOKUP_ORIGIN "https://tilavo.example" CACHE STRING "Origin of the academy-code lookup service")
set(TLV_QURAN_ORIGIN "https://quran.example" CACHE STRING "Origin of the Quran text service")
set(TLV_UPDATE_BASE "https://downloads.tilavo.example/media/downloads" CACHE STRING
    "Base URL of the update manifest and installers (no trailing slash)")
set(TLV_INSTALLER_PUBLISHER "Tilavo Example Publisher" CACHE STRING
    "Subject name that a downloaded installer's signature must carry")
set(TLV_INSTALLER_ISSUER "Tilavo Example Code Signing CA" CACHE STRING
    "Name of the authority that issued the installer signer's certificate")
set(TLV_BUILD_NUMBER "3" CACHE STRING "Build number appended to the version after '+'")
# Development builds (tests, demo, tour) may point all four hosts at a running demo academy through
# the TLV_DEMO_ACADEMY environment variable; shipping builds leave this off and ignore it.
option(TLV_DEV_OVERRIDES "Allow TLV_DEMO_ACADEMY to replace the hosts above at run time" OFF)
