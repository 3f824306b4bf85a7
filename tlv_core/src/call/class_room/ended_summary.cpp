/*
 * Builds the panel for a finished class from its call record and looks after the lesson form
 * placed in it. show() remakes the whole content when the parts it displays have changed, and
 * setLessonLog() supplies the form before or after that. The form outlives these rebuilds: it is
 * moved into the new content's slot before the old content is discarded. Once the lesson is logged
 * and nothing is unsaved, the form is deleted.
 */
#include "call/class_room/ended_summary.h"

#include "call/class_room/class_room_rules.h"
#include "style/theme.h"
#include "widgets/centred_column.h"
#include "widgets/flow_layout.h"
#include "widgets/panel.h"
#include "widgets/scroll_area.h"
#include "widgets/text_block.h"

#include <QVBoxLayout>

namespace tlv::call {
namespace {

constexpr int kBlockWidth = 320;

// The fixed width makes the blocks equal columns for the flow layout, while a long value wraps and
// grows downwards.
QWidget* lessonBlock(const QString& label, const QString& value) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("lessonBlock"));
    block->setFixedWidth(kBlockWidth);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(makeText(label, {TLV::text(14, QFont::Bold), colors::ink}));
    column->addWidget(
        makeText(value, {TLV::text(14), colors::body, 1.45}, {}, QStringLiteral("lessonValue")));
    return block;
}

}  // namespace

EndedSummary::EndedSummary(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("endedSummary"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleScrollArea(this);
}

namespace {

// The empty layout matters: the form is added through slot->layout(), whichever of the form and
// the slot comes first.
QWidget* lessonSlot() {
    auto* slot = new QWidget;
    slot->setObjectName(QStringLiteral("endedLessonSlot"));
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    return slot;
}

}  // namespace

// Which parts appear depends on `lesson` and `answered_at`: no lesson and no answer gives a plain
// note, no lesson after an answered call asks for the form, and a logged lesson shows its blocks.
// keepsForm matters only in the last case.
void EndedSummary::show(const Json& record, bool keepsForm) {
    // The lesson log inside keeps what the teacher types: the summary is made again only when what
    // it shows changes.
    const Json shown = {{"outcome", member(record, "outcome")},
                        {"lesson", member(record, "lesson")},
                        {"answered_at", member(record, "answered_at")},
                        {"mistakes", member(record, "mistakes")},
                        {"keeps_form", keepsForm}};
    // keeps_form is part of the comparison, so saving or changing the form rebuilds the panel even
    // when the record stays the same. _content covers the first call, when nothing has been built.
    if (_content && shown == _shown) return;
    _shown = shown;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    if (textField(record, "outcome") == QStringLiteral("declined"))
        column->addWidget(makeText(QStringLiteral("Student asked to stop"),
                                   {TLV::text(15, QFont::Bold), toneColors(Tone::amber).foreground}, {},
                                   QStringLiteral("declinedLine")));

    const Json& lesson = member(record, "lesson");
    _asksForLesson = false;
    // The old slot belongs to the content about to be replaced. Clearing the pointer keeps a
    // branch without a form from leaving it aimed at a deleted widget.
    _lessonSlot = nullptr;
    if (lesson.is_null()) {
        if (member(record, "answered_at").is_null()) {
            column->addWidget(makeText(QStringLiteral("No lesson was logged for this class."),
                                       {TLV::text(14), colors::muted}, {}, QStringLiteral("noLesson")));
        } else {
            _asksForLesson = true;
            column->addWidget(makeText(QStringLiteral("Please complete the lesson log for this class."),
                                       {TLV::text(15, QFont::Bold), toneColors(Tone::amber).foreground}, {},
                                       QStringLiteral("lessonMissing")));
            _lessonSlot = lessonSlot();
            column->addWidget(_lessonSlot);
        }
    } else {
        auto* blocks = new QWidget;
        auto* flow = new FlowLayout(18, 14, blocks);
        for (const auto& [label, value] : lessonBlocks(lesson)) flow->addWidget(lessonBlock(label, value));
        column->addWidget(blocks);
        // The form stays under the logged blocks only while it holds unsaved work; without a form
        // there is no slot and no warning.
        if (keepsForm && _lessonLog) {
            column->addWidget(makeText(QStringLiteral("The lesson log has changes that aren't saved yet."),
                                       {TLV::text(15, QFont::Bold), toneColors(Tone::amber).foreground}, {},
                                       QStringLiteral("lessonUnsaved")));
            _lessonSlot = lessonSlot();
            column->addWidget(_lessonSlot);
        }
    }
    // Adding the form to the new slot's layout also takes it out of the old content. This must
    // happen before that content is deleted, or the form and the typed text would go with it.
    if (_lessonSlot && _lessonLog) {
        _lessonSlot->layout()->addWidget(_lessonLog);
        _lessonLog->show();
    }
    const QString mistakes = mistakesLine(mistakesOf(record));
    if (!mistakes.isEmpty())
        column->addWidget(
            makeText(mistakes, {TLV::text(14), colors::body}, {}, QStringLiteral("mistakesLine")));

    auto* panel = new tlv::Panel(body, 20, QStringLiteral("Class ended"));
    auto* centred = new CentredColumn(panel, kMaxWidth);
    if (_lessonLog && !_lessonSlot) {
        // Logged now, and nothing unsaved: its form goes.
        _lessonLog->hide();
        _lessonLog->deleteLater();
        _lessonLog = nullptr;
    }
    // takeWidget() hands the old content over to this code, which must dispose of it.
    // deleteLater() waits for the event loop, so a handler still running inside the old content
    // can finish.
    if (QWidget* old = takeWidget()) old->deleteLater();
    _content = centred;
    setScrolledWidget(this, centred);
}

// Before show() has made a slot the form is only remembered, and the next rebuild that has a slot
// places it. _lessonLog is a QPointer, so it turns null if the form is deleted elsewhere.
void EndedSummary::setLessonLog(QWidget* log) {
    _lessonLog = log;
    if (_lessonSlot && log) {
        _lessonSlot->layout()->addWidget(log);
        log->show();
    }
}

}  // namespace tlv::call
