#pragma once

class QScrollArea;
class QWidget;

namespace tlv {

enum class ScrollBarLook { light, navy };

// The app's scroll areas: no frame, see-through (what lies behind shows: the page, a card, the
// sidebar's navy) and a thin vertical scroll bar. Call it once the area's content is set.
void styleScrollArea(QScrollArea* area, ScrollBarLook look = ScrollBarLook::light);

// Puts `content` in a styled area, see-through like the area (a scroll area fills what it is given).
void setScrolledWidget(QScrollArea* area, QWidget* content);

}  // namespace tlv
