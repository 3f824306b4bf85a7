/*
 * Turns a name into initials once, at construction, and paints them centred on a rounded square
 * whose corners and text scale with its size. The full name is kept as the accessible name, since
 * the letters alone say little.
 */
#include "widgets/initial.h"

#include "style/theme.h"

#include <algorithm>

#include <QPainter>
#include <QRegularExpression>

namespace tlv {
namespace {

// The first character, keeping a surrogate pair whole.
QString firstCharacter(const QString& word) {
    // A character outside the basic plane takes two QChars, and cutting it in half would leave
    // invalid text. The size check comes first so a lone surrogate is not read past.
    const qsizetype length = word.size() > 1 && word.at(0).isHighSurrogate() ? 2 : 1;
    return word.left(length);
}

}  // namespace

// Runs of whitespace count as one break, so "ann  lee fox" gives "AL".
QString initials(const QString& name) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(whitespace, Qt::SkipEmptyParts);
    if (words.isEmpty()) return QStringLiteral("?");
    QString letters;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i)
        letters += firstCharacter(words.at(i));
    return letters.toUpper();
}

Initial::Initial(const QString& name, int size, bool gold, QWidget* parent)
    : QWidget(parent), _text(initials(name)), _size(size), _gold(gold) {
    setFixedSize(size, size);
    setAccessibleName(name);
}

void Initial::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_gold ? colors::gold : colors::paleTeal);
    // A size of 40 gives a corner radius of 12.
    const qreal radius = 0.3 * _size;
    painter.drawRoundedRect(QRectF(0, 0, _size, _size), radius, radius);
    const TextStyle style = TLV::display(0.42 * _size, _gold ? colors::ink : colors::deepTeal);
    painter.setFont(style.font);
    painter.setPen(style.color);
    painter.drawText(QRect(0, 0, _size, _size), Qt::AlignCenter, _text);
}

}  // namespace tlv
