/*
 * Shows the running pay estimate above the list of payslips. Two ApiViews load them from separate
 * addresses, and each passes its answer to its own static builder, so neither part waits for the
 * other's data. The builders share no state. Amounts go through `money` and are preceded by the
 * currency named in the JSON, so nothing is converted or added up here.
 */
#include "pages/salary_page.h"

#include "pages/api_view.h"
#include "pages/record_rules.h"
#include "style/theme.h"
#include "widgets/divider.h"
#include "widgets/empty_state.h"
#include "widgets/hero_panel.h"
#include "widgets/notice.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

// The label takes the spare width, which keeps the amount and the status at the right edge.
QWidget* payslipRow(const Json& payslip) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(14);
    layout->addWidget(new TextBlock(plainText(member(payslip, "label")),
                                    {TLV::text(15, QFont::Bold), colors::ink}, {1, Qt::AlignLeft, true}),
                      1, Qt::AlignVCenter);
    // A currency of "USD" and a net of 1250.5 read "USD 1,250.50"; a whole 1250 reads "USD 1,250".
    auto* amount =
        makeText(plainText(member(payslip, "currency")) + QStringLiteral(" ") + money(member(payslip, "net")),
                 {TLV::text(15, QFont::ExtraBold), colors::ink}, {}, QStringLiteral("payslipAmount"));
    layout->addWidget(amount, 0, Qt::AlignVCenter);
    layout->addWidget(
        new Tag(plainText(member(payslip, "status_label")), _toneFor(member(payslip, "status"))), 0,
        Qt::AlignVCenter);
    return row;
}

}  // namespace

QWidget* SalaryPage::estimate(const Json& answer) {
    // Tested before any figure is read: a teacher without pay gets the notice and not an estimate
    // of nothing.
    if (!isTrue(answer, "has_pay"))
        return new Notice(QStringLiteral("Your pay is not set up yet. Ask the office."), Tone::amber,
                          Icon::info);

    // These are references into `answer`, not copies, so they may be used only while it lives. The
    // widgets receive finished texts and don't depend on it.
    const Json& figures = member(answer, "estimate");
    const Json& net = member(figures, "net");
    // The total stands in only when the net is null: a null net with a total of "980.00" shows
    // "980". A net of 0 is a real figure and is shown as 0.
    const Json& amount = net.is_null() ? member(figures, "total") : net;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeText(QStringLiteral("This period so far"),
                               {TLV::text(13, QFont::Bold), colors::gold}, {}, QStringLiteral("heroKicker")));
    column->addWidget(makeText(plainText(member(figures, "currency")) + QStringLiteral(" ") + money(amount),
                               TLV::display(40, colors::white), {}, QStringLiteral("estimateAmount")));
    // The month "2025-03-01" with 12 classes and 18 hours gives "March 2025 · 12 classes · 18 h
    // taught". `monthOf` takes the date as written, so the time zone can't move the estimate into
    // a neighbouring month.
    column->addWidget(makeText(
        monthOf(member(answer, "month")) + QStringLiteral(" · ") + plainText(member(figures, "classes")) +
            QStringLiteral(" classes · ") + plainText(member(figures, "hours")) + QStringLiteral(" h taught"),
        {TLV::text(14, QFont::DemiBold), colors::onNavy}, {}, QStringLiteral("estimateLine")));
    column->addSpacing(4);
    column->addWidget(
        makeText(QStringLiteral("This grows as more classes are taught, and is final only once the "
                                "office generates the salary."),
                 {TLV::text(12), colors::onNavyMuted}, {}, QStringLiteral("estimateNote")));
    return new HeroPanel(body);
}

// An empty result means that there is no advance to show, and `payslips` then makes no tag.
QString SalaryPage::advanceText(const Json& answer) {
    const Json& left = member(answer, "advance_left");
    if (left.is_null()) return {};
    const QString text = plainText(left);
    // The comparison is on the text, so the number 0 and the texts "0" and "0.00" all count as
    // nothing left.
    if (text.isEmpty() || text == QStringLiteral("0") || text == QStringLiteral("0.00")) return {};
    // 150.00 left in "USD" reads "Advance to repay: USD 150". The currency here belongs to the
    // whole answer, while each payslip row uses its own.
    return QStringLiteral("Advance to repay: ") + plainText(member(answer, "currency")) +
           QStringLiteral(" ") + money(left);
}

// The advance is worked out before the payslips are looked at, so a teacher who has no payslip yet
// still sees what is to be repaid.
QWidget* SalaryPage::payslips(const Json& answer) {
    const QString advance = advanceText(answer);
    // A null pointer tells the panel that its title has nothing beside it.
    QWidget* trailing = advance.isEmpty() ? nullptr : new Tag(advance, Tone::amber);
    const QList<const Json*> slips = objectsIn(answer, "salaries");
    if (slips.isEmpty())
        return new Panel(
            new EmptyState(QStringLiteral("No payslips yet"),
                           QStringLiteral("Your payslip appears here once the academy approves the "
                                          "month's salary."),
                           Icon::receipt),
            20, QStringLiteral("Payslips"), trailing);

    // The rows keep the order in which the answer lists the salaries.
    QList<QWidget*> rows;
    for (const Json* slip : slips) rows << payslipRow(*slip);
    return new Panel(dividedList(rows), 20, QStringLiteral("Payslips"), trailing);
}

// Both views sit in one content widget, the estimate first. Each builder replaces only its own
// view's content, so an answer for one leaves the other as it is.
SalaryPage::SalaryPage(Session& session, QWidget* parent) : QWidget(parent) {
    auto* live = new ApiView(
        session, QStringLiteral("/api/teach/salary/live/"),
        [](const ApiResult& result, const std::function<void()>&) { return estimate(result.map()); });
    live->setObjectName(QStringLiteral("estimateView"));
    auto* slips = new ApiView(
        session, QStringLiteral("/api/teach/salary/"),
        [](const ApiResult& result, const std::function<void()>&) { return payslips(result.map()); });
    slips->setObjectName(QStringLiteral("payslipsView"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionGap);
    column->addWidget(live);
    column->addWidget(slips);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScaffold(
        QStringLiteral("My salary"),
        QStringLiteral("What you have earned this month so far, your payslips and any advance."), {},
        {content}));
}

}  // namespace tlv::tutor
