#include "widgets/scroll_area.h"

#include "style/thin_scroll_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollArea>
#include <QScrollBar>

namespace tlv {
namespace {

// Qt's widget interface: children from the widget's own child list, bounds checked.
class AccessibleScrollArea : public QAccessibleWidget {
public:
    explicit AccessibleScrollArea(QWidget* area) : QAccessibleWidget(area, QAccessible::Client) {}
};

// Asked for each class of an object, most derived first: a scroll area (or one of the app's own
// kinds of it) is found under Qt's two names, before Qt's own interface for them.
QAccessibleInterface* accessibleScrollArea(const QString& className, QObject* object) {
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea"))
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new AccessibleScrollArea(area) : nullptr;
}

}  // namespace

void installAccessibleScrollAreas() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleScrollArea);
        return true;
    }();
    Q_UNUSED(installed);
}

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
