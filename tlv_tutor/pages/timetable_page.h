#pragma once

#include "base/json.h"

#include <QList>
#include <QWidget>

namespace tlv {
class Session;
}

namespace tlv::tutor {

// "Weekly timetable": the teacher's regular classes as a seven-day grid, with what was taught.
class TimetablePage : public QWidget {
    Q_OBJECT

public:
    explicit TimetablePage(Session& session, QWidget* parent = nullptr);

    // The figures and the week grid, from the answer of "/api/teach/timetable/".
    static QWidget* build(const Json& answer);
    // Minutes taught as "5h 30m"; a value that is not a whole number counts as 0.
    static QString taughtTime(const Json& minutes);
    // The classes of day `day` (0 Monday … 6 Sunday), ordered by their start as plain text.
    static QList<const Json*> slotsOn(const Json& answer, int day);
    // Whether `day` is one of the answer's weekly days off.
    static bool isDayOff(const Json& answer, int day);
};

// One day of the week grid: a bordered card, pale on a day off.
class DayColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinHeight = 260;

    DayColumn(const QString& day, bool off, const QList<const Json*>& classes, QWidget* parent = nullptr);
    bool isOff() const { return _off; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _off;
};

}  // namespace tlv::tutor
