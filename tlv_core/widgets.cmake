# Sources of the shared building blocks (tlv_core/src/widgets).
target_sources(tlv_core PRIVATE
  src/widgets/centred_column.cpp
  src/widgets/dialog.cpp
  src/widgets/divider.cpp
  src/widgets/dropdown.cpp
  src/widgets/empty_state.cpp
  src/widgets/field_frame.cpp
  src/widgets/figure.cpp
  src/widgets/flow_layout.cpp
  src/widgets/hero_panel.cpp
  src/widgets/icon_box.cpp
  src/widgets/initial.cpp
  src/widgets/loading_rows.cpp
  src/widgets/notice.cpp
  src/widgets/overlay.cpp
  src/widgets/page_scaffold.cpp
  src/widgets/panel.cpp
  src/widgets/presence_dot.cpp
  src/widgets/snack_bar.cpp
  src/widgets/soft_shadow.cpp
  src/widgets/surface.cpp
  src/widgets/switch.cpp
  src/widgets/tag.cpp
  src/widgets/text_block.cpp
  src/widgets/text_area.cpp
)
