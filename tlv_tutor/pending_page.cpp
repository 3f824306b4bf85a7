/*
 * Shows the given title over a fixed notice that points the teacher to the academy's website for
 * now; it takes no session and loads nothing.
 */
#include "pending_page.h"

#include "widgets/empty_state.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"

#include <QVBoxLayout>

namespace tlv::tutor {

PendingPage::PendingPage(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* empty = new EmptyState(QStringLiteral("Coming to the app soon"),
                                 QStringLiteral("Until then you'll find this on the academy's website."),
                                 Icon::sparkles);
    layout->addWidget(new PageScaffold(title, QString(), {}, {new Panel(empty, 20)}));
}

}  // namespace tlv::tutor
