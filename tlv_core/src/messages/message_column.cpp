#include "messages/message_column.h"

#include "messages/bubble.h"
#include "messages/message_rules.h"

#include <algorithm>
#include <optional>

#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace tlv::messages {

MessageColumn::MessageColumn(QScrollArea* area) : _area(area), _makeAhead(new QTimer(this)) {
    setObjectName(QStringLiteral("messageColumn"));
    // A wheel turned or a key pressed then finds the next bubbles made already.
    _makeAhead->setSingleShot(true);
    _makeAhead->setInterval(0);
    connect(_makeAhead, &QTimer::timeout, this, [this] { arrange(1); });
    // The column sizes itself: its height is every message's, measured or guessed.
    area->setWidgetResizable(false);
    area->setWidget(this);
    area->viewport()->installEventFilter(this);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { arrange(); });
}

void MessageColumn::setMessages(const Json& messages) {
    const std::size_t count = messages.is_array() ? messages.size() : 0;
    while (_rows.size() > count) {
        release(_rows.back());
        _rows.pop_back();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const bool sender = showsSender(messages, i);
        if (i == _rows.size()) {
            _rows.push_back({sender});
            continue;
        }
        Row& row = _rows[i];
        if (row.sender == sender && _messages[i] == messages[i]) continue;
        // Changed (a tick turning "read", say): made again when next in view.
        release(row);
        row = {sender};
    }
    _messages = count ? messages : Json::array();
    arrange();
}

Bubble* MessageColumn::bubbleAt(std::size_t index) const {
    return index < _rows.size() ? _rows[index].bubble : nullptr;
}

std::vector<Bubble*> MessageColumn::bubbles() const {
    std::vector<Bubble*> made;
    for (const Row& row : _rows)
        if (row.bubble) made.push_back(row.bubble);
    return made;
}

void MessageColumn::jumpToEnd() {
    _wantEnd = true;
    arrange();
}

bool MessageColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _area->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        arrange();
    return QWidget::eventFilter(watched, event);
}

void MessageColumn::release(Row& row) {
    if (!row.bubble) return;
    // Later: the bubble may be in the middle of an event (a wheel turned over it scrolls the list).
    row.bubble->hide();
    row.bubble->deleteLater();
    row.bubble = nullptr;
}

int MessageColumn::availableWidth() const {
    return std::max(0, _area->viewport()->width() - 2 * kSide);
}

void MessageColumn::arrange(int ahead) {
    // Laid out once the list can be seen: before that its width is not the one it will have.
    if (_arranging || !_area->isVisible()) return;
    const QScopedValueRollback guard(_arranging, true);
    QScrollBar* bar = _area->verticalScrollBar();
    const int viewWidth = _area->viewport()->width();
    const int viewHeight = _area->viewport()->height();
    const std::size_t count = _rows.size();

    std::vector<int> tops(count);
    // Fills `tops` (bubbles at the bottom when they don't fill the view) and returns the height.
    const auto place = [&] {
        int y = kEnds;
        for (std::size_t i = 0; i < count; ++i) {
            tops[i] = y;
            y += heightOf(_rows[i]) + (i + 1 < count ? kSpacing : 0);
        }
        const int content = std::max(y + kEnds, viewHeight);
        const int slack = content - y - kEnds;
        for (int& top : tops) top += slack;
        return content;
    };
    // The first row that ends below `y`.
    const auto rowAt = [&](int y) {
        const auto after = std::upper_bound(tops.begin(), tops.end(), y);
        return after == tops.begin() ? std::size_t(0) : std::size_t(after - tops.begin() - 1);
    };

    // What the view holds on to while heights change: the end, or the row at its top.
    int content = place();
    const bool atEnd = _wantEnd || bar->value() >= bar->maximum();
    _wantEnd = false;
    std::size_t anchor = 0;
    int offset = 0;
    if (!atEnd && count) {
        anchor = rowAt(bar->value());
        offset = bar->value() - tops[anchor];
    }
    if (viewWidth != _width) {
        _width = viewWidth;
        for (Row& row : _rows) row.height = -1;
        _measured = 0;
        _measuredRows = 0;
        _guess = kGuess;
    }

    // Makes row `i`'s bubble if it has none, and measures it if it is not; true when measured.
    const auto make = [&](std::size_t i) {
        Row& row = _rows[i];
        if (!row.bubble) {
            static const Json notAMessage = Json::object();
            const Json& message = _messages[i].is_object() ? _messages[i] : notAMessage;
            row.bubble = new Bubble(message, row.sender, this);
        }
        if (row.height >= 0) return false;
        const int width = std::min(row.bubble->sizeHint().width(), availableWidth());
        row.height = row.bubble->heightForWidth(width);
        row.bubble->resize(width, row.height);
        _measured += row.height;
        _guess = int(_measured / ++_measuredRows);
        return true;
    };
    const auto ready = [&](std::size_t i) { return _rows[i].bubble && _rows[i].height >= 0; };
    // The row nearest the view, beyond what is made at once and within what is made ahead, still to
    // be made or measured, if any.
    const auto nextAhead = [&](int value) -> std::optional<std::size_t> {
        if (!count) return std::nullopt;
        std::optional<std::size_t> above, below;
        for (std::size_t i = rowAt(value - kMakeNow);; --i) {
            if (tops[i] + heightOf(_rows[i]) < value - kMakeAround) break;
            if (!ready(i)) {
                above = i;
                break;
            }
            if (i == 0) break;
        }
        for (std::size_t i = rowAt(value + _area->viewport()->height() + kMakeNow); i < count; ++i) {
            if (tops[i] > value + _area->viewport()->height() + kMakeAround) break;
            if (!ready(i)) {
                below = i;
                break;
            }
        }
        if (!above || !below) return above ? above : below;
        const int up = value - (tops[*above] + heightOf(_rows[*above]));
        const int down = tops[*below] - (value + _area->viewport()->height());
        return up < down ? above : below;
    };

    int value = 0;
    // Each pass makes and measures what is near the view; measuring may move the view to rows
    // not yet made, so it goes again, a few times at most.
    for (int pass = 0; pass < 8; ++pass) {
        content = place();
        const int last = content - viewHeight;
        value = atEnd || !count ? last : std::clamp(tops[anchor] + offset, 0, last);
        bool measured = false;
        for (std::size_t i = count ? rowAt(value - kMakeNow) : 0; i < count; ++i) {
            if (tops[i] > value + viewHeight + kMakeNow) break;
            measured = make(i) || measured;
        }
        if (ahead > 0) {
            if (const auto next = nextAhead(value)) {
                --ahead;
                measured = make(*next) || measured;
            }
        }
        if (!measured) break;
    }

    for (std::size_t i = 0; i < count; ++i) {
        Row& row = _rows[i];
        if (!row.bubble) continue;
        const int top = tops[i];
        if (top + heightOf(row) < value - kKeepAround || top > value + viewHeight + kKeepAround) {
            release(row);
            continue;
        }
        const int width = row.bubble->width();
        row.bubble->move(row.bubble->mine() ? viewWidth - kSide - width : kSide, top);
        row.bubble->show();
    }
    resize(viewWidth, content);
    bar->setValue(value);
    if (nextAhead(value)) _makeAhead->start();
}

}  // namespace tlv::messages
