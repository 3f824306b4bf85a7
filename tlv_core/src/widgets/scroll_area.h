#pragma once

class QScrollArea;
class QWidget;

namespace tlv {

enum class ScrollBarLook { light, navy };

// The app's scroll areas: no frame, see-through (what lies behind shows: the page, a card, the
// sidebar's navy) and a thin vertical scroll bar. Call it once the area's content is set.
void styleScrollArea(QScrollArea* area, ScrollBarLook look = ScrollBarLook::light);

// Scroll areas as assistive technology (a screen reader) sees them: their child widgets, and nothing
// for a child index that is no longer there. Qt 6.4's own interface reads its list without checking
// the index, so a client that asked for the number of children just before a scroll bar came or
// went ends the app. Called once at start, before any scroll area is read.
void installAccessibleScrollAreas();

// Puts `content` in a styled area, see-through like the area (a scroll area fills what it is given).
void setScrolledWidget(QScrollArea* area, QWidget* content);

}  // namespace tlv
