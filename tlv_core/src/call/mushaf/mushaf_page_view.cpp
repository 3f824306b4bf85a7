/*
 * Shows a Mushaf page as a column of right-to-left paragraphs and surah bands, and finds the ayah
 * under a point or a click. The page's constructor gathers verses until a new surah begins, then
 * closes the paragraph and adds a band. A paragraph writes its ayahs into one text document and
 * records the character range of each; hit testing and the red waves both read those ranges. Text
 * is laid out only when a height, a paint or a hit test needs another width. The ranges point into
 * `_verses`, so that list must not change while the paragraphs live.
 */
#include "call/mushaf/mushaf_page_view.h"

#include "style/fonts.h"
#include "style/theme.h"
#include "widgets/surface.h"
#include "widgets/text_block.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QVBoxLayout>

namespace tlv::call {
namespace {

// Ties the marker character in the text to the handler that draws it. Custom object types start at
// UserObject, clear of Qt's own.
constexpr int kMarkerObject = QTextFormat::UserObject + 1;
constexpr int kMarkerSide = 32;
constexpr int kMarkerMargin = 4;
constexpr qreal kLineHeight = 2.4;
// Carries the digits from the paragraph's constructor to drawObject, which sees only the
// character's format.
constexpr int kAyahProperty = QTextFormat::UserProperty + 1;
constexpr qreal kWaveWidth = 2;
constexpr qreal kWaveHeight = 2;

// Draws an ayah's end marker: its number in Arabic-Indic digits inside a thin gold ring.
class AyahMarker : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override {
        // The margin is added at the sides only: 32 + 2 × 4 gives 40 wide, and the height stays
        // 32.
        return {kMarkerSide + 2.0 * kMarkerMargin, qreal(kMarkerSide)};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        // The painter is the one drawing the rest of the document, so its pen, brush and font must
        // be put back afterwards.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The half pixel on each side leaves a ring 31 across, which keeps nearly all of the 1.2
        // wide stroke inside the reserved square.
        const QRectF circle(rect.left() + kMarkerMargin + 0.5, rect.top() + 0.5, kMarkerSide - 1.0,
                            kMarkerSide - 1.0);
        painter->setPen(QPen(colors::gold, 1.2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(circle);
        QFont digits = TLV::text(13, QFont::Bold);
        painter->setFont(digits);
        painter->setPen(colors::quranInk);
        painter->drawText(circle, Qt::AlignCenter, format.property(kAyahProperty).toString());
        painter->restore();
    }
};

// A paragraph of ayahs as one right-to-left justified rich text.
class AyahParagraph : public QWidget {
public:
    AyahParagraph(const QList<const Verse*>& verses, const QString& script, const QSet<QString>& marked,
                  MushafPageView::Pick pick)
        : _document(std::make_unique<QTextDocument>()),
          _marker(new AyahMarker(this)),
          _pick(std::move(pick)) {
        setObjectName(QStringLiteral("ayahParagraph"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Move events must arrive with no button held, or the cursor and the accessible name would
        // not follow the pointer.
        setMouseTracking(true);
        _document->setDocumentMargin(0);
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        option.setAlignment(Qt::AlignJustify);
        option.setWrapMode(QTextOption::WordWrap);
        _document->setDefaultTextOption(option);

        const int size = MushafPageView::textSize(script);
        loadQuranFont();
        QFont font(TLV::kQuranFamily);
        font.setPixelSize(size);
        _document->setDefaultFont(font);

        QTextCursor cursor(_document.get());
        // One edit, before the document has a layout: otherwise it would lay the growing paragraph
        // out again after every insert.
        cursor.beginEditBlock();
        QTextBlockFormat block;
        block.setLayoutDirection(Qt::RightToLeft);
        block.setAlignment(Qt::AlignJustify);
        // A fixed height keeps the lines evenly spaced whatever stands in them. Size 29 gives
        // 69.6, rounded to 70; size 27 gives 64.8, rounded to 65.
        block.setLineHeight(std::round(size * kLineHeight), QTextBlockFormat::FixedHeight);
        cursor.setBlockFormat(block);

        for (const Verse* verse : verses) {
            QTextCharFormat text;
            text.setFont(font);
            text.setForeground(colors::quranInk);
            const bool noted = marked.contains(verse->key);
            if (noted) _underlined << verse->key;
            // The choice is made verse by verse: one without an indopak text falls back to its
            // uthmani text.
            const bool indopak = script == QStringLiteral("indopak") && !verse->indopak.isEmpty();
            // The range covers the ayah and its trailing space, but not the marker and the space
            // after it. A first ayah of 10 characters gets the range 0 to 11, its marker stands at
            // 11, and the next ayah starts at 13.
            const int start = cursor.position();
            cursor.insertText((indopak ? verse->indopak : verse->uthmani) + u' ', text);
            _ranges.push_back({start, cursor.position(), verse, noted});

            QTextCharFormat marker;
            marker.setObjectType(kMarkerObject);
            marker.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            marker.setProperty(kAyahProperty, _arabicDigits(verse->ayah()));
            // Qt calls the registered handler for this character when its format has a custom
            // object type; other text would be drawn as letters.
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), marker);
            QTextCharFormat plain;
            plain.setFont(font);
            cursor.insertText(QStringLiteral(" "), plain);
        }
        cursor.endEditBlock();
        // The layout is made last, so it lays the paragraph out once, at the width it is shown at.
        _document->documentLayout()->registerHandler(kMarkerObject, _marker);
    }

    const QStringList& underlined() const { return _underlined; }
    QString describe() const {
        if (_ranges.empty()) return QStringLiteral("paragraph");
        return QStringLiteral("paragraph %1 … %2").arg(_ranges.front().verse->key, _ranges.back().verse->key);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Layouts ask at several widths (the size hint's and the real one) in turn; each height is
        // worked out once, so asking again does not lay the text out again.
        if (const auto known = _heights.constFind(width); known != _heights.cend()) return *known;
        layOutAt(width);
        // The check comes before the insert, so the cache can reach 17 widths; the next new width
        // empties it and starts again.
        if (_heights.size() > kKeptHeights) _heights.clear();
        // Rounded up so that a fraction of a pixel does not cut off the last line.
        const int height = int(std::ceil(_document->size().height()));
        _heights.insert(width, height);
        return height;
    }
    // At the width it is laid out at, once it is: no layout only for the hint.
    QSize sizeHint() const override { return {600, heightForWidth(_width > 0 ? _width : 600)}; }

    const Verse* verseAt(const QPoint& point) const {
        // heightForWidth may have left the text laid out at some other width, and a hit test there
        // would find the wrong ayah.
        layOutAt(width());
        // An exact hit gives -1 where there is no text under the point, instead of the nearest
        // character.
        const int position = _document->documentLayout()->hitTest(point, Qt::ExactHit);
        if (position < 0) return nullptr;
        for (const Range& range : _ranges)
            if (position >= range.start && position < range.end) return range.verse;
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // As in verseAt, the layout must match the real width before anything is drawn from it.
        layOutAt(width());
        QPainter painter(this);
        // The text goes first, so the waves lie on top of it.
        _document->drawContents(&painter);
        paintMistakes(painter);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const Verse* verse = verseAt(event->position().toPoint());
        setCursor(verse ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Screen readers name the ayah under the pointer.
        if (verse)
            setAccessibleName(QStringLiteral("Ayah ") + verse->key + QStringLiteral(": note a mistake"));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        const QPoint point = event->position().toPoint();
        // The callback gets the point in screen coordinates. Nothing happens on a click outside
        // the ayah ranges or when no callback was given.
        if (const Verse* verse = verseAt(point); verse && _pick) _pick(*verse, mapToGlobal(point));
    }

private:
    // Positions count characters in the whole document, and `end` is exclusive. The verse is
    // borrowed, not owned.
    struct Range {
        int start;
        int end;  // after the ayah's trailing space
        const Verse* verse;
        bool noted;
    };

    // The red wave under each noted ayah, line by line. Drawn here rather than as a text underline,
    // whose thickness follows the font.
    void paintMistakes(QPainter& painter) const {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colors::mistake, kWaveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        for (const Range& range : _ranges) {
            if (!range.noted) continue;
            // Starts at the block holding the ayah's first character and stops at the first block
            // that begins at or after its end.
            for (QTextBlock block = _document->findBlock(range.start);
                 block.isValid() && block.position() < range.end; block = block.next()) {
                const QPointF origin = _document->documentLayout()->blockBoundingRect(block).topLeft();
                const QTextLayout* layout = block.layout();
                for (int i = 0; i < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    // Cuts the ayah down to this line, in positions relative to the block. For a
                    // range of 10 to 31 in a block at 0, a line holding 0 to 20 gets 10 to 20, and
                    // the next, holding 20 to 35, gets 20 to 30. The 1 taken off `range.end`
                    // leaves the trailing space without a wave.
                    const int from = std::max(range.start - block.position(), line.textStart());
                    const int to =
                        std::min(range.end - 1 - block.position(), line.textStart() + line.textLength());
                    // The line holds nothing of this ayah.
                    if (from >= to) continue;
                    // In right-to-left text the later position usually lies further left, so the
                    // two ends are put in order before the wave is drawn.
                    const qreal a = line.cursorToX(from);
                    const qreal b = line.cursorToX(to);
                    // The baseline plus half the descent: with an ascent of 40 and a descent of
                    // 16, the wave runs 48 below the top of the line.
                    const qreal y = origin.y() + line.y() + line.ascent() + line.descent() * 0.5;
                    painter.drawPath(wave(origin.x() + std::min(a, b), origin.x() + std::max(a, b), y));
                }
            }
        }
    }

    // Joins short arcs that bend up and down in turn. From 0 to 7 they end at 3, 6 and 7, the last
    // one cut to stop at `right`. A quadratic curve reaches half way to its control point, so an
    // offset of 2 gives a swing of about 1 pixel.
    static QPainterPath wave(qreal left, qreal right, qreal y) {
        QPainterPath path(QPointF(left, y));
        constexpr qreal kHalf = 3;  // half a wavelength
        qreal up = -kWaveHeight;
        for (qreal x = left; x < right; x += kHalf, up = -up)
            path.quadTo(QPointF(x + kHalf / 2, y + up), QPointF(std::min(x + kHalf, right), y));
        return path;
    }

    // Laying out is the costly step, so it is skipped when the width is unchanged. It is const
    // because heights and hit tests need it too; only the cached layout changes.
    void layOutAt(int width) const {
        if (width == _width) return;
        _document->setTextWidth(width);
        _width = width;
    }

    static constexpr int kKeptHeights = 16;
    std::unique_ptr<QTextDocument> _document;
    // A child of the widget, so it is destroyed after the document that calls it; registering a
    // handler does not hand over ownership.
    AyahMarker* _marker;
    MushafPageView::Pick _pick;
    // In document order, which describe relies on for the first and last ayah.
    std::vector<Range> _ranges;
    QStringList _underlined;
    mutable int _width = -1;  // the width the document is laid out at
    mutable QHash<int, int> _heights;
};

QWidget* surahBand(int surah) {
    auto* band = new Surface(colors::paleTeal, metrics::listBoxRadius);
    // blocks() recognises a band by this name and reads the title from the TextBlock inside, so
    // the two must change together.
    band->setObjectName(QStringLiteral("surahHeader"));
    auto* inside = new QVBoxLayout(band);
    inside->setContentsMargins(12, 6, 12, 6);
    inside->addWidget(makeText(QStringLiteral("Surah %1").arg(surah),
                               {TLV::text(14, QFont::Bold), colors::deepTeal}, {1, Qt::AlignHCenter}));
    return band;
}

}  // namespace

int MushafPageView::textSize(const QString& script) {
    return script == QStringLiteral("indopak") ? 27 : 29;
}

MushafPageView::MushafPageView(const QList<Verse>& verses, const QString& script, const QSet<QString>& marked,
                               Pick pick, QWidget* parent)
    : QWidget(parent), _verses(verses) {
    setObjectName(QStringLiteral("mushafPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<const Verse*> paragraph;
    // Turns the gathered verses into a paragraph and starts a new list. When nothing is gathered,
    // as on a page that opens with ayah 1, it adds no empty paragraph.
    const auto close = [&] {
        if (paragraph.isEmpty()) return;
        column->addWidget(new AyahParagraph(paragraph, script, marked, pick));
        paragraph.clear();
    };
    for (const Verse& verse : _verses) {
        // Verses 1:6, 1:7, 2:1 and 2:2 give a paragraph, the band of surah 2 and a second
        // paragraph. A page that opens in the middle of a surah has no band at its top.
        if (verse.ayah() == 1) {
            close();
            column->addSpacing(10);
            column->addWidget(surahBand(verse.surah()));
            column->addSpacing(10);
        }
        paragraph << &verse;
    }
    // No new surah follows the last verses, so their paragraph is closed here.
    close();
}

QStringList MushafPageView::blocks() const {
    QStringList out;
    // The children stand in the order they were added, which is the page's order from top to
    // bottom. The layout is a child too and matches neither case.
    for (QObject* child : children()) {
        if (auto* paragraph = dynamic_cast<AyahParagraph*>(child))
            out << paragraph->describe();
        else if (child->objectName() == QStringLiteral("surahHeader"))
            out << QStringLiteral("header ") + child->findChild<TextBlock*>()->text();
    }
    return out;
}

namespace {

// Uses dynamic_cast because AyahParagraph has no Q_OBJECT, which qobject_cast would need.
QList<AyahParagraph*> paragraphsOf(const QObject* page) {
    QList<AyahParagraph*> paragraphs;
    for (QObject* child : page->children())
        if (auto* paragraph = dynamic_cast<AyahParagraph*>(child)) paragraphs << paragraph;
    return paragraphs;
}

}  // namespace

QStringList MushafPageView::underlined() const {
    QStringList keys;
    for (AyahParagraph* paragraph : paragraphsOf(this)) keys << paragraph->underlined();
    return keys;
}

// The point is moved into the paragraph's own coordinates before it is asked. A point on a band or
// in the space around it gives null.
const Verse* MushafPageView::verseAt(const QPoint& point) const {
    for (AyahParagraph* paragraph : paragraphsOf(this))
        if (paragraph->geometry().contains(point)) return paragraph->verseAt(point - paragraph->pos());
    return nullptr;
}

int MushafPageView::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

// The column has no side margins, so the paragraphs are measured at 600 as well, the width their
// own hint starts from.
QSize MushafPageView::sizeHint() const {
    return {600, heightForWidth(600)};
}

}  // namespace tlv::call

#include "mushaf_page_view.moc"
