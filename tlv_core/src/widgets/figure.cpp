/*
 * Builds a panel around one row: label above value on the left, taking the free width, and a
 * tone-coloured icon box at the top right. The constructor creates and styles all of it, and
 * afterwards setValue() replaces just the value's text. The getters read from the text blocks, so
 * no second copy of the strings has to be kept in step.
 */
#include "widgets/figure.h"

#include "widgets/icon_box.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tlv {

Figure::Figure(const QString& label, const QString& value, Icon icon, Tone tone, QWidget* parent)
    : Panel(new QWidget, 18, {}, nullptr, parent), _tone(tone) {
    setMinimumHeight(96);
    QWidget* content = child();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(10);
    _label =
        makeText(label, {TLV::text(14, QFont::DemiBold), colors::body}, {}, QStringLiteral("figureLabel"));
    _value = makeText(value, TLV::display(30, valueColor(tone)), {1, Qt::AlignLeft, true},
                      QStringLiteral("figureValue"));
    texts->addWidget(_label);
    texts->addWidget(_value);
    // Takes up spare height, so label and value stay together at the top, level with the icon box.
    texts->addStretch(1);
    row->addLayout(texts, 1);

    const QColor foreground = toneColors(tone).foreground;
    auto* box = new IconBox(icon, 38, metrics::iconBoxRadius, foreground, colors::white, 18, content);
    box->setObjectName(QStringLiteral("figureIcon"));
    row->addWidget(box, 0, Qt::AlignTop);
}

QString Figure::label() const {
    return _label->text();
}

QString Figure::value() const {
    return _value->text();
}

void Figure::setValue(const QString& value) {
    _value->setText(value);
}

QColor Figure::valueColor(Tone tone) {
    return tone == Tone::grey ? colors::ink : toneColors(tone).foreground;
}

}  // namespace tlv
