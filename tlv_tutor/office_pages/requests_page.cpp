/*
 * Shows a teacher's requests in two lists, waiting and answered, above which a button opens the
 * sheet for a new one. An ApiView loads the answer and `build` turns it into the button and both
 * lists. Once the sheet reports a stored request, the page puts a new view in place of the old
 * one, and the list is loaded again from the academy.
 */
#include "office_pages/requests_page.h"

#include "office_pages/new_request_sheet.h"
#include "office_pages/request_list.h"
#include "pages/api_view.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/page_scaffold.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tlv::tutor {

// The result holds pointers into `answer`, not copies, so it must not outlive that answer.
RequestsPage::Split RequestsPage::split(const Json& answer) {
    Split parts;
    for (const Json* request : objectsIn(answer, "requests")) {
        // Only null counts as waiting. A request whose `answered_at` is "2025-03-04" goes to the
        // answered list, and so would one with an empty text there.
        if (member(*request, "answered_at").is_null())
            parts.underReview << request;
        else
            parts.answered << request;
    }
    return parts;
}

RequestsPage::RequestsPage(Session& session, QWidget* parent) : QWidget(parent), _session(session) {
    auto* content = new QWidget;
    // `showList` adds its view to this layout, so the layout has to exist before the first call.
    _holder = new QVBoxLayout(content);
    _holder->setContentsMargins(0, 0, 0, 0);
    showList();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScaffold(
        QStringLiteral("Requests to management"),
        QStringLiteral("Your requests to the office: leave, advances, letters and hours, and the answers."),
        {}, {content}));
}

// Runs once from the constructor, when there is no old view yet, and again after each stored
// request. `deleteLater` leaves the old view in place until control is back in the event loop, so
// code still running on its behalf isn't cut off.
void RequestsPage::showList() {
    // A new view rather than a reload: the list shows its loading rows while it loads again.
    if (_view) _view->deleteLater();
    _view =
        new ApiView(_session, QStringLiteral("/api/office/teach/requests/"),
                    [this](const ApiResult& result, const std::function<void()>&) { return build(result); });
    _view->setObjectName(QStringLiteral("requestsView"));
    _holder->addWidget(_view);
}

QWidget* RequestsPage::build(const ApiResult& result) {
    const Json& answer = result.map();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    QPushButton* send = makeButton(QStringLiteral("Send a request"), ButtonKind::filled);
    send->setObjectName(QStringLiteral("sendARequest"));
    send->setIcon(iconImage(Icon::send, 16, colors::white));
    // The sheet needs the types of this answer, kept by value: a later answer replaces this content.
    const Json types = member(answer, "types");
    connect(send, &QPushButton::clicked, this, [this, types] { openNewRequest(types); });
    column->addWidget(send, 0, Qt::AlignLeft);

    // The pointers in `parts` are used up while the two lists are built, within the lifetime of
    // `result`.
    const Split parts = split(answer);
    column->addWidget(new RequestList(QStringLiteral("Under review"),
                                      QStringLiteral("Nothing waiting on management right now."),
                                      parts.underReview));
    column->addWidget(new RequestList(QStringLiteral("Answered"), QStringLiteral("No answered requests yet."),
                                      parts.answered));
    return content;
}

// The page is both anchor and receiver, so the callback, which uses `this`, doesn't run once the
// page is destroyed.
void RequestsPage::openNewRequest(const Json& types) {
    openNewRequestSheet(this, _session, types, this, [this] {
        // Raised before the new view is made, so the number already matches the list that is about
        // to load.
        ++_listVersion;
        showList();
    });
}

}  // namespace tlv::tutor
