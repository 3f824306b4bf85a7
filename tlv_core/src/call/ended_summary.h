#pragma once

#include "json.h"

#include <QScrollArea>

namespace tlv::call {

// The class once it is over: whether the student asked to stop, the logged lesson (or what is
// missing) and the mistakes noted, in one panel at the top centre.
class EndedSummary : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 760;

    explicit EndedSummary(QWidget* parent = nullptr);

    void show(const Json& record);

    // The slot for the lesson log of a class whose lesson is still to be logged; empty otherwise.
    QWidget* lessonSlot() const { return _lessonSlot; }
    bool asksForLesson() const { return _asksForLesson; }

private:
    QWidget* _content = nullptr;
    QWidget* _lessonSlot = nullptr;
    bool _asksForLesson = false;
    Json _shown;
};

}  // namespace tlv::call
