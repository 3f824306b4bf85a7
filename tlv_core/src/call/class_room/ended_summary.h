#pragma once

#include "base/json.h"

#include <QPointer>
#include <QScrollArea>

namespace tlv::call {

// The class once it is over: whether the student asked to stop, the logged lesson (or what is
// missing) and the mistakes noted, in one panel at the top centre.
class EndedSummary : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 760;

    explicit EndedSummary(QWidget* parent = nullptr);

    // `keepsForm`: the lesson log set holds what the academy does not have yet, so it stays below a
    // logged lesson too.
    void show(const Json& record, bool keepsForm = false);

    bool asksForLesson() const { return _asksForLesson; }
    // The lesson log shown while the lesson is still to be logged (or while it holds unsaved work);
    // it stays (with what the teacher typed) however often the summary is made again.
    void setLessonLog(QWidget* log);
    QWidget* lessonLog() const { return _lessonLog; }

private:
    QWidget* _content = nullptr;
    QWidget* _lessonSlot = nullptr;
    QPointer<QWidget> _lessonLog;
    bool _asksForLesson = false;
    Json _shown;
};

}  // namespace tlv::call
