#pragma once

#include "base/json.h"

#include <vector>

#include <QWidget>

class QScrollArea;
class QTimer;

namespace tlv::messages {

class Bubble;

// A conversation's messages, oldest at the top, inside a scroll area. Only the bubbles in view and a
// screen or so around it exist: a bubble is made as it comes near the view and let go, keeping only
// its height, once it is far from it. So a thread of thousands costs what the screen shows.
// Few messages sit at the bottom, next to the composer. The view stays on the message it shows while
// heights above it become known, and at the end when it was there.
class MessageColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSide = 24;          // left and right margins
    static constexpr int kEnds = 16;          // top and bottom margins
    static constexpr int kSpacing = 8;        // between bubbles
    static constexpr int kGuess = 64;         // a bubble's height before one has been measured
    static constexpr int kMakeNow = 160;      // bubbles are made at once this far beyond the view,
    static constexpr int kMakeAround = 800;   // one at a time while idle this far,
    static constexpr int kKeepAround = 2400;  // and let go beyond this

    // Becomes `area`'s widget.
    explicit MessageColumn(QScrollArea* area);

    // Takes a new list: a bubble whose message and sender line are unchanged is kept as it is.
    void setMessages(const Json& messages);
    std::size_t count() const { return _rows.size(); }
    // The bubble of message `index`, or null while it is far from view.
    Bubble* bubbleAt(std::size_t index) const;
    // The bubbles that exist now, oldest first.
    std::vector<Bubble*> bubbles() const;
    // Shows the end at once.
    void jumpToEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        bool sender = false;
        int height = -1;  // measured at the column's width; -1 until then
        Bubble* bubble = nullptr;
    };
    int heightOf(const Row& row) const { return row.height >= 0 ? row.height : _guess; }
    // Makes and lets go of bubbles for where the view is, places them and sizes the column. Those
    // near the view are made at once; `ahead` more, the nearest first, farther out.
    void arrange(int ahead = 0);
    void release(Row& row);
    int availableWidth() const;

    QScrollArea* _area;
    Json _messages = Json::array();
    std::vector<Row> _rows;
    int _width = -1;      // the width the heights were measured at
    int _guess = kGuess;  // the mean measured height at this width
    long long _measured = 0;
    int _measuredRows = 0;
    bool _arranging = false;
    QTimer* _makeAhead;  // when idle, one more bubble around the view
    bool _wantEnd = false;
};

}  // namespace tlv::messages
