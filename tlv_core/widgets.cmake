# Sources of the shared building blocks (tlv_core/src/widgets).
target_sources(tlv_core PRIVATE
)
