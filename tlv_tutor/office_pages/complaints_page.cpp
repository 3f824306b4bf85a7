/*
 * Turns two server answers into two stacked panels, one of complaints and one of warnings. The
 * constructor gives each panel its own ApiView, whose callback passes the answer's map to a static
 * builder, `complaints` or `warnings`. A builder picks the objects out of the answer, returns an
 * empty state when there are none, and otherwise makes one widget per object and joins them with
 * dividers. The builders keep no state and read only the answer, so they work without a page.
 */
#include "office_pages/complaints_page.h"

#include "office_pages/office_rules.h"
#include "pages/api_view.h"
#include "pages/record_rules.h"
#include "style/theme.h"
#include "widgets/divider.h"
#include "widgets/empty_state.h"
#include "widgets/icon_box.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

// Stacks a head row, the optional message and resolution, then the day. The subject takes the head
// row's spare width (stretch 1) while both tags keep their own size and stay level with its first
// line when it wraps to two.
QWidget* complaintBlock(const Json& complaint) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 14, 0, 14);
    column->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new TextBlock(plainText(member(complaint, "subject")),
                                  {TLV::text(15, QFont::Bold), colors::ink}, {2, Qt::AlignLeft, true}),
                    1);
    head->addWidget(new Tag(textField(complaint, "kind_label").value_or(QString()), Tone::grey), 0,
                    Qt::AlignTop);
    head->addWidget(
        new Tag(plainText(member(complaint, "status_label")), office::_tone(member(complaint, "status"))), 0,
        Qt::AlignTop);
    column->addLayout(head);

    // A missing message and an empty one are treated alike: no widget is added, so the column's
    // spacing leaves no blank gap.
    const QString message = textField(complaint, "message").value_or(QString());
    if (!message.isEmpty())
        column->addWidget(
            makeText(message, {TLV::text(14), colors::body}, {}, QStringLiteral("complaintMessage")));
    const QString resolution = textField(complaint, "resolution").value_or(QString());
    // The label is joined on only inside this check, so "Resolution: " never stands without text
    // after it.
    if (!resolution.isEmpty())
        column->addWidget(makeText(QStringLiteral("Resolution: ") + resolution,
                                   {TLV::text(14, QFont::DemiBold), toneColors(Tone::green).foreground}, {},
                                   QStringLiteral("complaintResolution")));
    column->addWidget(makeText(office::_day(member(complaint, "created_at")), {TLV::text(12), colors::muted},
                               {}, QStringLiteral("complaintDay")));
    return block;
}

QWidget* warningRow(const Json& warning) {
    // This one flag picks the icon's colour, its object name and the tag at the row's end. Keep
    // the three in step, or a row could look current and read "Expired".
    const bool active = isTrue(warning, "active");
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(14);
    auto* icon = new IconBox(Icon::triangleAlert, 24, 0, Qt::transparent,
                             active ? toneColors(Tone::amber).foreground : colors::muted, 22);
    icon->setObjectName(active ? QStringLiteral("activeWarningIcon") : QStringLiteral("expiredWarningIcon"));
    layout->addWidget(icon, 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(new TextBlock(ComplaintsPage::warningTitle(warning),
                                  {TLV::text(15, QFont::Bold), colors::ink}, {2, Qt::AlignLeft, true}));
    text->addWidget(new TextBlock(ComplaintsPage::warningLine(warning), {TLV::text(13), colors::muted},
                                  {3, Qt::AlignLeft, true}));
    layout->addLayout(text, 1);
    layout->addWidget(active ? new Tag(QStringLiteral("Counts now"), Tone::amber)
                             : new Tag(QStringLiteral("Expired"), Tone::grey),
                      0, Qt::AlignVCenter);
    return row;
}

}  // namespace

QString ComplaintsPage::warningTitle(const Json& warning) {
    // The type is checked to be a string before `get_ref`, which throws on any other kind of
    // value. A missing or numeric type therefore falls through to the general title. With type
    // "leave", points 3 and month "May" the title is "Leave warning: 3 points in May".
    const Json& type = member(warning, "type");
    if (type.is_string() && type.get_ref<const std::string&>() == "leave")
        return QStringLiteral("Leave warning: ") + plainText(member(warning, "points")) +
               QStringLiteral(" points in ") + plainText(member(warning, "month"));
    // Any other warning is titled by the server's label, or "Warning letter" when the answer has
    // no such text.
    return textField(warning, "kind_label").value_or(QStringLiteral("Warning letter"));
}

QString ComplaintsPage::warningLine(const Json& warning) {
    QString line = office::_day(member(warning, "on")) + QStringLiteral(" until ") +
                   office::_day(member(warning, "until"));
    // The separator is added together with the reason, so a warning without one ends at its second
    // date.
    const QString reason = textField(warning, "reason").value_or(QString());
    if (!reason.isEmpty()) line += QStringLiteral(" · ") + reason;
    return line;
}

QWidget* ComplaintsPage::complaints(const Json& answer) {
    const QString title = QStringLiteral("Complaints about me");
    // The list holds pointers rather than copies. They are used only while this call runs, and the
    // widgets are built from them before it returns.
    const QList<const Json*> filed = objectsIn(answer, "complaints");
    if (filed.isEmpty())
        return new Panel(new EmptyState(QStringLiteral("No complaints"),
                                        QStringLiteral("Nothing has been filed against you."), Icon::flag),
                         20, title);
    QList<QWidget*> blocks;
    for (const Json* complaint : filed) blocks << complaintBlock(*complaint);
    return new Panel(dividedList(blocks), 20, title);
}

QWidget* ComplaintsPage::warnings(const Json& answer) {
    // Only a null value falls back to `kDefaultValidDays`, giving "after 90 days". Any other value
    // is shown as the server sent it, so 60 reads "after 60 days". The number is only for display:
    // whether a warning still counts comes from its own "active" field.
    const Json& days = member(answer, "valid_days");
    auto* note = makeText(QStringLiteral("A warning stops counting after ") +
                              (days.is_null() ? QString::number(kDefaultValidDays) : plainText(days)) +
                              QStringLiteral(" days"),
                          {TLV::text(12), colors::muted}, {2, Qt::AlignRight}, QStringLiteral("validDays"));

    const QString title = QStringLiteral("My warnings");
    const QList<const Json*> given = objectsIn(answer, "warnings");
    // The note goes on the empty panel too, so the rule can be read before any warning is given.
    if (given.isEmpty())
        return new Panel(new EmptyState(QStringLiteral("No warnings"), Icon::shieldCheck), 20, title, note);
    QList<QWidget*> items;
    for (const Json* warning : given) items << warningRow(*warning);
    return new Panel(dividedList(items), 20, title, note);
}

ComplaintsPage::ComplaintsPage(Session& session, QWidget* parent) : QWidget(parent) {
    // The callbacks capture nothing, because the builders are static, so they hold no pointer to
    // the page.
    auto* filed = new ApiView(
        session, QStringLiteral("/api/teach/complaints/"),
        [](const ApiResult& result, const std::function<void()>&) { return complaints(result.map()); });
    filed->setObjectName(QStringLiteral("complaintsView"));
    auto* given = new ApiView(
        session, QStringLiteral("/api/teach/warnings/"),
        [](const ApiResult& result, const std::function<void()>&) { return warnings(result.map()); });
    given->setObjectName(QStringLiteral("warningsView"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionGap);
    column->addWidget(filed);
    column->addWidget(given);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new PageScaffold(QStringLiteral("Complaints and warnings"),
                         QStringLiteral("What the office has shared with you about your work, and the "
                                        "warnings that count against your leave."),
                         {}, {content}));
}

}  // namespace tlv::tutor
