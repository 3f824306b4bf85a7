/*
 * Lists the month's student reports, each with its status and a button that leads to the academy's
 * web site. The page's ApiView loads the answer, and `build` makes the panel from it, passing one
 * shared `openReports` action down to each row. The rows know nothing of the session or the
 * browser: that knowledge stays in the action made by the constructor.
 */
#include "pages/reports_page.h"

#include "academy/session.h"
#include "pages/api_view.h"
#include "pages/record_rules.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "widgets/buttons.h"
#include "widgets/divider.h"
#include "widgets/empty_state.h"
#include "widgets/initial.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

// A row shows the student's initial and name, a quality comment if there is one, the status and
// the button.
QWidget* reportRow(const Json& report, const std::function<void()>& openReports) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(14);

    const QString name = plainText(member(member(report, "student"), "name"));
    layout->addWidget(new Initial(name, 36, false), 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(new TextBlock(name, {TLV::text(15, QFont::Bold), colors::ink}, {1, Qt::AlignLeft, true}));
    // A missing comment and an empty one both leave the name alone in the column.
    const QString comment = textField(report, "qc_comment").value_or(QString());
    if (!comment.isEmpty()) {
        auto* qc = new TextBlock(QStringLiteral("QC: ") + comment, {TLV::text(12), colors::muted},
                                 {3, Qt::AlignLeft, true});
        qc->setObjectName(QStringLiteral("qcComment"));
        text->addWidget(qc);
    }
    layout->addLayout(text, 1);

    // This one field sets both the tag's tone and the button's caption; the tag's words come from
    // `status_label`.
    const Json status = member(report, "status");
    layout->addWidget(new Tag(plainText(member(report, "status_label")), _toneFor(status)), 0,
                      Qt::AlignVCenter);
    // The type test has to come first, since `get_ref` throws when the value isn't a text.
    // "to_write" gives an amber tag and "Write"; "sent" gives a green tag and "Open". The caption
    // is the only difference: both buttons run the same action.
    const bool toWrite = status.is_string() && status.get_ref<const std::string&>() == "to_write";
    QPushButton* button =
        makeButton(toWrite ? QStringLiteral("Write") : QStringLiteral("Open"), ButtonKind::outlined);
    // The lambda keeps its own copy of the function, because the reference passed in need not last
    // until a click.
    QObject::connect(button, &QPushButton::clicked, button, [openReports] { openReports(); });
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

QWidget* ReportsPage::build(const Json& answer, const std::function<void()>& openReports) {
    // The month's label titles the panel, filled or empty; "Reports" stands in when the answer has
    // no such text.
    const QString title = textField(answer, "month_label").value_or(QStringLiteral("Reports"));
    const QList<const Json*> reports = objectsIn(answer, "items");
    if (reports.isEmpty())
        return new Panel(new EmptyState(QStringLiteral("No reports this month"), Icon::fileText), 20, title);

    QList<QWidget*> rows;
    for (const Json* report : reports) rows << reportRow(*report, openReports);
    return new Panel(dividedList(rows), 20, title);
}

ReportsPage::ReportsPage(Session& session, QWidget* parent) : QWidget(parent) {
    // The launch's result is not waited for: the browser either opens or it doesn't.
    auto openReports = [&session] {
        UrlLauncher* urls = platformServices().urls;
        if (urls && session.academy())
            urls->open(QUrl(session.academy()->origin + QStringLiteral("/teach/reports")));
    };
    // The view's builder holds a copy of the action, so it can still hand it to new rows after the
    // constructor has returned.
    auto* view = new ApiView(session, QStringLiteral("/api/teach/reports/"),
                             [openReports](const ApiResult& result, const std::function<void()>&) {
                                 return build(result.map(), openReports);
                             });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScaffold(
        QStringLiteral("Monthly reports"),
        QStringLiteral(
            "One report for each student you taught last month. QC checks it, then the family gets it."),
        {}, {view}));
}

}  // namespace tlv::tutor
