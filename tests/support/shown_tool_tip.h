#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

namespace tlv::test {

// The text `widget`'s tooltip shows when the pointer rests on it, as read on screen (markup, if Qt
// took it for markup, rendered to its text); empty when it shows none.
inline QString shownToolTip(QWidget* widget) {
    QHelpEvent hover(QEvent::ToolTip, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(widget, &hover);
    if (!hover.isAccepted()) return {};
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<QLabel*>(top);
        if (!tip || tip->objectName() != QLatin1String("qtooltip_label")) continue;
        const bool rich = tip->textFormat() == Qt::RichText ||
                          (tip->textFormat() == Qt::AutoText && Qt::mightBeRichText(tip->text()));
        if (!rich) return tip->text();
        QTextDocument shown;
        shown.setHtml(tip->text());
        return shown.toPlainText();
    }
    return {};
}

}  // namespace tlv::test
