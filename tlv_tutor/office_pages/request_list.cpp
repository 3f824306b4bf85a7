/*
 * Shows a list of request records as one titled panel with their number beside the title. Each
 * record becomes a block of its own, and dividers separate the blocks; an empty list gets a muted
 * sentence instead. The records are read only while the constructor runs: their texts go into
 * widgets and the pointers aren't kept, so the JSON answer may go away afterwards.
 */
#include "office_pages/request_list.h"

#include "office_pages/office_rules.h"
#include "pages/record_rules.h"
#include "style/theme.h"
#include "widgets/divider.h"
#include "widgets/panel.h"
#include "widgets/surface.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

// The office's answer in a pale teal box.
QWidget* replyBox(const QString& reply) {
    auto* box = new Surface(colors::paleTeal, metrics::listBoxRadius);
    box->setObjectName(QStringLiteral("officeReply"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(makeText(QStringLiteral("Office: ") + reply,
                               {TLV::text(14, QFont::DemiBold), colors::deepTeal}, {},
                               QStringLiteral("officeReplyText")));
    return box;
}

// Stacks title and status, the teacher's text, the sending date and the office's reply. The text
// and the reply are left out when empty, so a block's height depends on its record.
QWidget* requestBlock(const Json& request) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 14, 0, 14);
    column->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    const Json& typeLabel = member(request, "request_type_label");
    // Only a null label falls back to `kind`: without a label, a record of kind "request" is
    // titled "request". A label that is an empty text stays empty.
    const QString title = plainText(typeLabel.is_null() ? member(request, "kind") : typeLabel);
    head->addWidget(new TextBlock(title, {TLV::text(15, QFont::Bold), colors::ink}, {2, Qt::AlignLeft, true}),
                    1);
    // The title takes the stretch, which keeps the tag at the right edge; aligned to the top, it
    // stays level with the title's first line.
    head->addWidget(
        new Tag(plainText(member(request, "status_label")), office::_tone(member(request, "status"))), 0,
        Qt::AlignTop);
    column->addLayout(head);

    // A missing `text` and an empty one are treated alike: no row is added.
    const QString text = textField(request, "text").value_or(QString());
    if (!text.isEmpty())
        column->addWidget(makeText(text, {TLV::text(14), colors::body}, {}, QStringLiteral("requestText")));
    column->addWidget(makeText(QStringLiteral("Sent ") + office::_day(member(request, "created_at")),
                               {TLV::text(12), colors::muted}, {}, QStringLiteral("requestSent")));
    // The reply alone decides whether the box appears; the status isn't consulted.
    const QString reply = textField(request, "reply").value_or(QString());
    if (!reply.isEmpty()) column->addWidget(replyBox(reply));
    return block;
}

}  // namespace

// Each pointer in `items` is dereferenced here, so none may be null and the JSON they point into
// must live until the constructor returns.
RequestList::RequestList(const QString& title, const QString& emptyText, const QList<const Json*>& items,
                         QWidget* parent)
    : QWidget(parent), _title(title) {
    setObjectName(QStringLiteral("requestList"));
    // Zero is counted too, but in grey instead of teal.
    auto* count = new Tag(QString::number(items.size()), items.isEmpty() ? Tone::grey : Tone::teal);
    count->setObjectName(QStringLiteral("requestCount"));

    QWidget* content = nullptr;
    if (items.isEmpty()) {
        content = makeText(emptyText, {TLV::text(14), colors::muted}, {}, QStringLiteral("requestEmptyText"));
    } else {
        QList<QWidget*> blocks;
        for (const Json* request : items) blocks << requestBlock(*request);
        content = dividedList(blocks);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(content, 20, title, count));
}

}  // namespace tlv::tutor
