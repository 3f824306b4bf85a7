/*
 * Shows the overlay in which a user picks a screen or window to share. open() builds the picker,
 * opens the overlay and asks the service for the first listing; the answer lands in _sources, from
 * which showSources() rebuilds the grid of tiles. Switching kind empties the grid and lists again,
 * with a spinner in between. A tile, Cancel and dismiss() all end in choose(), which lets only the
 * first answer through, hides the picker and schedules its deletion.
 */
#include "call/video_stage/screen_picker.h"

#include "call/video_stage/stage_control.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/scroll_area.h"
#include "widgets/spinner.h"
#include "widgets/surface.h"
#include "widgets/text_block.h"
#include "widgets/tool_tip.h"

#include <algorithm>

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tlv::call {
namespace {

constexpr int kPadding = 24;
constexpr int kColumns = 3;
constexpr int kGap = 12;
constexpr int kWindowMargin = 24;

// One source: its thumbnail fitted inside a light rounded tile (a window icon when there is none),
// its name below on one line.
class SourceTile : public QAbstractButton {
public:
    explicit SourceTile(const CaptureSource& source) {
        setObjectName(QStringLiteral("sourceTile"));
        setCursor(Qt::PointingHandCursor);
        setText(source.name);
        setToolTip(plainToolTip(source.name));
        setAccessibleName(source.name);
        // Bytes that don't decode leave the image null, and paintEvent() then draws the window
        // icon instead.
        _thumbnail.loadFromData(source.thumbnail);
        // Placed by hand under the thumbnail: a layout would answer the height for a width itself.
        _name = makeText(source.name, {TLV::text(12), colors::ink}, {1, Qt::AlignLeft, true},
                         QStringLiteral("sourceName"));
        _name->setParent(this);
    }

    bool hasHeightForWidth() const override { return true; }
    // The height follows from the width the grid gives: 200 wide makes a 112 high thumbnail, plus
    // 6 and 18 for the name, 136 in all.
    int heightForWidth(int width) const override { return thumbHeight(width) + kNameGap + kNameHeight; }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Uses the same thumbHeight() as paintEvent(), so the name stays clear of the painted tile
        // at any width.
        _name->setGeometry(0, thumbHeight(width()) + kNameGap, width(), kNameHeight);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The half-pixel offset centres the one-pixel outline on whole pixels, which keeps its
        // straight edges sharp.
        const QRectF tile(0.5, 0.5, width() - 1, thumbHeight(width()) - 1);
        painter.setPen(QPen(underMouse() || hasFocus() ? colors::teal : colors::line, 1));
        painter.setBrush(colors::page);
        painter.drawRoundedRect(tile, metrics::listBoxRadius, metrics::listBoxRadius);
        const QRectF inner = tile.adjusted(8, 8, -8, -8);
        if (_thumbnail.isNull()) {
            painter.setPen(colors::muted);
            painter.setFont(iconFont(32));
            painter.drawText(inner, Qt::AlignCenter, iconGlyph(Icon::appWindow));
            return;
        }
        // Scales up as well as down, keeping the proportions. In a tile 200 wide the inner area is
        // 183 by 95, so a 16:9 picture is limited by the height and becomes about 169 by 95,
        // centred.
        const QSizeF size = QSizeF(_thumbnail.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(inner.center().x() - size.width() / 2,
                                 inner.center().y() - size.height() / 2, size.width(), size.height()),
                          _thumbnail);
    }

private:
    static constexpr int kNameGap = 6;
    static constexpr int kNameHeight = 18;
    static int thumbHeight(int width) { return width * 9 / 16; }

    QImage _thumbnail;
    QWidget* _name;
};

}  // namespace

// The static open() hides the base class's method of the same name, hence the qualified call. The
// returned picker deletes itself after an answer, so a caller must not count on the pointer beyond
// that.
ScreenPicker* ScreenPicker::open(QWidget* anyWidgetInWindow, ScreenSources& sources, const QObject* receiver,
                                 Done done) {
    auto* picker = new ScreenPicker(anyWidgetInWindow, sources, receiver, std::move(done));
    picker->Overlay::open();
    picker->list();
    return picker;
}

ScreenPicker::ScreenPicker(QWidget* anyWidgetInWindow, ScreenSources& sources, const QObject* receiver,
                           Done done)
    : Overlay(anyWidgetInWindow, receiver),
      _service(sources),
      _done(receiver, std::move(done)),
      _box(new Surface(colors::white, metrics::panelRadius)),
      _screens(new StageControl),
      _windows(new StageControl),
      _body(new QStackedLayout) {
    setObjectName(QStringLiteral("screenPicker"));
    setAccessibleName(QStringLiteral("Share your screen"));
    _box->setParent(this);
    auto* column = new QVBoxLayout(_box);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);
    column->addWidget(
        makeText(QStringLiteral("Share your screen"), TLV::display(22), {1}, QStringLiteral("pickerTitle")));

    auto* kinds = new QHBoxLayout;
    kinds->setSpacing(8);
    _screens->setObjectName(QStringLiteral("wholeScreen"));
    _windows->setObjectName(QStringLiteral("aWindow"));
    connect(_screens, &QAbstractButton::clicked, this, [this] { setKind(CaptureKind::screens); });
    connect(_windows, &QAbstractButton::clicked, this, [this] { setKind(CaptureKind::windows); });
    kinds->addWidget(_screens);
    kinds->addWidget(_windows);
    kinds->addStretch(1);
    column->addLayout(kinds);

    auto* body = new QWidget;
    // kBody's height covers the row of kinds too: 420 less the controls' 40 and the column's
    // spacing of 16 leaves 364 here.
    body->setFixedHeight(kBody.height() - 40 - 16);
    body->setLayout(_body);
    // The spinner must be the first page added: showSources() returns to it by index 0.
    _body->addWidget(centredSpinner(QStringLiteral("pickerWaiting")));
    column->addWidget(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = makeButton(QStringLiteral("Cancel"), ButtonKind::text);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { choose(std::nullopt); });
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    // The two controls have no label until showKind() sets one, so it comes before placeContent()
    // measures the box.
    showKind();
    placeContent();
}

void ScreenPicker::setKind(CaptureKind kind) {
    // A click on the kind already shown keeps its grid and doesn't list again.
    if (kind == _kind) return;
    _kind = kind;
    showKind();
    // The other kind's sources are gone at once; the progress indicator shows until the new ones come.
    _sources.clear();
    showSources();
    list();
}

void ScreenPicker::showKind() {
    _screens->set(_kind == CaptureKind::screens, Icon::monitor, QStringLiteral("Whole screen"));
    _windows->set(_kind == CaptureKind::windows, Icon::appWindow, QStringLiteral("A window"));
}

void ScreenPicker::list() {
    // A new listing replaces the one under way: its answer would be for the other kind.
    delete _listing;
    // A child of the picker, so the receiver goes when the picker does and the callback's `this`
    // isn't used after that.
    _listing = new QObject(this);
    _service.list(_kind, ScreenSources::kThumbnail, _listing, [this](std::vector<CaptureSource> sources) {
        _sources = std::move(sources);
        showSources();
    });
}

// Rebuilds the grid from _sources rather than updating it. Removing the old one from the stack
// doesn't delete it, so that is asked for separately.
void ScreenPicker::showSources() {
    if (_grid) {
        _body->removeWidget(_grid);
        _grid->deleteLater();
        _grid = nullptr;
    }
    // Nothing listed (yet, or at all): the progress indicator stays.
    if (_sources.empty()) return _body->setCurrentIndex(0);
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kGap);
    for (int i = 0; i < int(_sources.size()); ++i) {
        auto* tile = new SourceTile(_sources[std::size_t(i)]);
        connect(tile, &QAbstractButton::clicked, this,
                [this, source = _sources[std::size_t(i)]] { choose(source); });
        // Fills row by row: with three columns, index 4 goes to row 1, column 1.
        grid->addWidget(tile, i / kColumns, i % kColumns, Qt::AlignTop);
    }
    // Equal stretch keeps the columns alike, also when there are too few sources to fill the first
    // row.
    for (int c = 0; c < kColumns; ++c) grid->setColumnStretch(c, 1);
    // Rounds up to the number of rows used, which is also the index of the empty row below them: 4
    // sources fill rows 0 and 1, and row 2 takes the spare height, so the tiles stay at the top.
    grid->setRowStretch(int(_sources.size() + kColumns - 1) / kColumns, 1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sourceGrid"));
    // The content follows the viewport's width, from which the tiles get their heights; only
    // vertical scrolling is left.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    styleScrollArea(scroll);
    _grid = scroll;
    _body->addWidget(_grid);
    _body->setCurrentWidget(_grid);
}

// Runs inside the click of a child button, so the picker is deleted later, not here, where the
// sender is still in use. _answered is set before the callback runs, so a further call, even from
// within it, returns at once.
void ScreenPicker::choose(const std::optional<CaptureSource>& source) {
    if (_answered) return;
    _answered = true;
    hide();
    deleteLater();
    const auto done = std::exchange(_done, {});
    done(source);
}

// The box is a direct child, so its geometry is already in the overlay's coordinates.
QRect ScreenPicker::contentRect() const {
    return _box->geometry();
}

void ScreenPicker::dismiss(bool ownerGone) {
    // When the owner is gone its callback is dropped first; choose() then still hides the picker
    // and schedules its deletion.
    if (ownerGone) _done = {};
    choose(std::nullopt);
}

// Centres the box and keeps kWindowMargin free around it. In an overlay 1000 wide it gets its full
// 768 (720 plus two paddings) at x 116; in one 600 wide it shrinks to 552 at x 24. The clamp to 0
// avoids a negative size in a tiny window.
void ScreenPicker::placeContent() {
    const int width = std::min(kBody.width() + 2 * kPadding, std::max(0, this->width() - 2 * kWindowMargin));
    const int height = std::min(_box->sizeHint().height(), std::max(0, this->height() - 2 * kWindowMargin));
    _box->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

}  // namespace tlv::call
