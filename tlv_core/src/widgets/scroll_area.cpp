#include "widgets/scroll_area.h"

#include "style/thin_scroll_bar.h"

#include <QScrollArea>
#include <QScrollBar>

namespace tlv {

void styleScrollArea(QScrollArea* area, ScrollBarLook look) {
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    if (QWidget* content = area->widget()) content->setAutoFillBackground(false);
    makeThinScrollBar(area->verticalScrollBar(), look == ScrollBarLook::navy);
}

void setScrolledWidget(QScrollArea* area, QWidget* content) {
    area->setWidget(content);
    content->setAutoFillBackground(false);
}

}  // namespace tlv
