/*
 * Loads the teacher's calls and shows them as one panel of divided rows, or as an empty state when
 * there are none. The page's ApiView passes its answer to `callList`, which builds a row for each
 * call from that JSON alone. The helpers that word a call's time and length are static and keep no
 * state, so they can be used without a page.
 */
#include "pages/calls_page.h"

#include "pages/api_view.h"
#include "pages/record_rules.h"
#include "widgets/divider.h"
#include "widgets/empty_state.h"
#include "widgets/icon_box.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

// `call` must be a JSON object, because `value()` throws on anything else; `callList` passes on
// only objects. A missing key yields null, which shows as an empty text.
QWidget* callRow(const Json& call) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(14);
    const ToneColors teal = toneColors(Tone::teal);
    layout->addWidget(new IconBox(Icon::phone, 40, 20, teal.background, teal.foreground, 18), 0,
                      Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(new TextBlock(plainText(call.value("student", Json())),
                                  {TLV::text(15, QFont::Bold), colors::ink}, {1, Qt::AlignLeft, true}));
    text->addWidget(new TextBlock(CallsPage::callTime(call.value("at", Json())) + QStringLiteral(" · Call ") +
                                      plainText(call.value("code", Json())),
                                  {TLV::text(13), colors::muted}, {1, Qt::AlignLeft, true}));
    // The middle column takes all the spare width, so the outcome column stays at the right edge.
    layout->addLayout(text, 1);

    auto* outcome = new QVBoxLayout;
    outcome->setSpacing(4);
    // The words come from `status_label` and the colour from `status`, so a status that `_toneFor`
    // doesn't know still shows its label, in grey.
    outcome->addWidget(
        new Tag(plainText(call.value("status_label", Json())), _toneFor(call.value("status", Json()))), 0,
        Qt::AlignRight);
    auto* length =
        new TextBlock(CallsPage::callLength(call), {TLV::text(12), colors::body}, {1, Qt::AlignLeft, true});
    length->setObjectName(QStringLiteral("callLength"));
    outcome->addWidget(length);
    layout->addLayout(outcome);
    return row;
}

}  // namespace

// Takes the raw JSON value, so a missing time needs no check by the caller.
QString CallsPage::callTime(const Json& at) {
    if (!at.is_string()) return {};
    const QDateTime parsed = parseIsoDateTime(plainText(at));
    if (!parsed.isValid()) return {};
    static const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
    // "2025-03-04T14:30:00Z" reads "Tue 4 Mar 2025, 15:30" on a computer at UTC+1. The locale is
    // fixed, so day and month names stay English whatever the system language.
    return usEnglish.toString(parsed.toLocalTime(), QStringLiteral("ddd d MMM yyyy, HH:mm"));
}

QString CallsPage::callLength(const Json& call) {
    const Json minutes = call.value("minutes", Json());
    // Only a null or missing length gives the dash. A call of 0 minutes planned for 45 reads "0 of
    // 45 min".
    if (minutes.is_null()) return QStringLiteral("–");
    return plainText(minutes) + QStringLiteral(" of ") + plainText(call.value("planned_minutes", Json())) +
           QStringLiteral(" min");
}

QWidget* CallsPage::callList(const Json& answer) {
    const QList<const Json*> shown = objectsIn(answer, "calls");  // entries that are not calls: left out
    // Tested after filtering, so an answer whose entries are all left out also shows the empty
    // state.
    if (shown.isEmpty()) return new Panel(new EmptyState(QStringLiteral("No calls yet"), Icon::phone), 20);

    QList<QWidget*> rows;
    for (const Json* call : shown) rows << callRow(*call);
    return new Panel(dividedList(rows), 20);
}

CallsPage::CallsPage(Session& session, QWidget* parent) : QWidget(parent) {
    // The builder captures nothing from the page; everything it shows comes from the result it is
    // given.
    auto* view = new ApiView(
        session, QStringLiteral("/api/teach/calls/"),
        [](const ApiResult& result, const std::function<void()>&) { return callList(result.map()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScaffold(
        QStringLiteral("Call history"),
        QStringLiteral("Every call: answered, no answer, how long it lasted and its call code."), {},
        {view}));
}

}  // namespace tlv::tutor
