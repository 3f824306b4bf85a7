#pragma once

#include "base/json.h"

#include <functional>
#include <optional>

#include <QDateTime>
#include <QWidget>

namespace tlv::tutor::today {

// One class in the Today page's list: its time, the student, its status and what can be done now.
class ClassRow : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kDimmedOpacity = 0.55;

    // `starting`: the class whose start is on its way, if any; while one is, no start is offered.
    // `onLog`: "Log the lesson", offered when the class was answered and its lesson is not logged.
    ClassRow(const Json& item, const QDateTime& now, std::optional<long long> starting,
             std::function<void()> onStart, std::function<void()> onLog = {}, QWidget* parent = nullptr);

    bool dimmed() const { return _dimmed; }
    // What the row offers at `now`, to know when it must be made again.
    static QString state(const Json& item, const QDateTime& now);

private:
    bool _dimmed = false;
};

}  // namespace tlv::tutor::today
