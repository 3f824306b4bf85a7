/*
 * Lets a teacher pick a request type, type the details and post them from a side sheet. Each
 * opening gets one shared state, and the sheet's widgets are built from it again on each rebuild.
 * Edits are written back into that state at once, so the choice and the text survive the rebuilds
 * around a post. A successful post ends the sheet with `done(true)`, which leads to the caller's
 * `sent`; a failed one stores its error and leaves the sheet open for another try.
 */
#include "office_pages/new_request_sheet.h"

#include "academy/api.h"
#include "academy/session.h"
#include "pages/record_rules.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/dropdown.h"
#include "widgets/notice.h"
#include "widgets/side_sheet.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"

#include <memory>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

constexpr int kDetailsMinLines = 4;
constexpr int kDetailsMaxLines = 8;

struct RequestType {
    QString value;
    QString label;
};

// The types that can be sent: entries without a text `value` have nothing to send and are left out.
QList<RequestType> requestTypes(const Json& types) {
    // A type with a `value` but no `label` is kept: it gets an empty menu entry and can still be
    // sent.
    QList<RequestType> out;
    for (const Json* type : objectsOf(types)) {
        const std::optional<QString> value = textField(*type, "value");
        if (value) out << RequestType{*value, plainText(member(*type, "label"))};
    }
    return out;
}

// What the sheet holds while it is open; each opening starts afresh.
struct SheetState {
    QList<RequestType> types;
    // Empty when the academy lists no types; the body then carries a null type.
    std::optional<QString> chosen;
    QString details;
    // Empty until a post fails; from then on each rebuild shows it as a notice above the button.
    QString error;
    // True from the click until the answer arrives. It disables the rebuilt button and also stops
    // the click handler itself.
    bool sending = false;
    // Becomes null by itself when the sheet's widget is destroyed, so the send handler can tell an
    // open sheet from a closed one.
    QPointer<QWidget> layer;
};

TextBlock* caption(const QString& text) {
    return makeText(text, {TLV::text(13, QFont::DemiBold), colors::body});
}

// Makes a complete new widget tree from `state`. The signal handlers and the pending answer hold
// the shared pointer, so the state lives as long as one of them does, even after this tree is
// gone.
QWidget* sheetContent(Session& session, const std::shared_ptr<SheetState>& state,
                      const SideSheetControls& controls) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(
        makeText(QStringLiteral("Your request goes to the management team, who will answer it here."),
                 {TLV::text(14), colors::body}));
    column->addSpacing(10);

    column->addWidget(caption(QStringLiteral("What do you need?")));
    auto* menu = new Dropdown;
    menu->setObjectName(QStringLiteral("requestType"));
    menu->setAccessibleName(QStringLiteral("What do you need?"));
    for (const RequestType& type : state->types) menu->addItem(type.label, type.value);
    // A freshly filled menu stands on its first entry, so the stored value has to be looked up
    // again after a rebuild. If two types share a value, the first of them is selected.
    if (state->chosen) menu->setCurrentIndex(menu->findData(*state->chosen));
    // `activated` reports the user's own picks and not the `setCurrentIndex` above, so restoring
    // the menu doesn't write to the state.
    QObject::connect(menu, &QComboBox::activated, menu,
                     [state, menu](int index) { state->chosen = menu->itemData(index).toString(); });
    column->addWidget(menu);
    column->addSpacing(10);

    column->addWidget(caption(QStringLiteral("Details")));
    auto* details = new TextArea(kDetailsMinLines, kDetailsMaxLines);
    details->setObjectName(QStringLiteral("requestDetails"));
    details->edit()->setAccessibleName(QStringLiteral("Details"));
    // The stored text goes in before the signal is connected, so restoring it doesn't count as an
    // edit.
    details->setPlainText(state->details);
    QObject::connect(details, &TextArea::textChanged, details,
                     [state, details] { state->details = details->toPlainText(); });
    column->addWidget(details);
    column->addSpacing(10);

    if (!state->error.isEmpty()) {
        auto* error = new Notice(state->error, Tone::red, Icon::alertCircle);
        error->setObjectName(QStringLiteral("requestError"));
        column->addWidget(error);
        column->addSpacing(6);
    }

    QPushButton* send = makeButton(QStringLiteral("Send request"), ButtonKind::filled);
    send->setObjectName(QStringLiteral("sendRequest"));
    send->setEnabled(!state->sending);
    // The order matters: `sending` is set before the rebuild, so the new button comes up disabled
    // while the post is under way.
    QObject::connect(send, &QPushButton::clicked, send, [&session, state, controls] {
        Api* api = session.api();
        // Nothing is sent while a post is running, after the sheet has closed, or when the session
        // has no Api.
        if (state->sending || !state->layer || !api) return;
        state->sending = true;
        controls.rebuild();
        // The sheet's layer receives the answer: once the sheet is closed, the answer is dropped.
        api->post(QStringLiteral("/api/office/teach/requests/"),
                  newRequestBody(state->chosen, state->details), state->layer,
                  [state, controls](const ApiResult& result) {
                      // Cleared before either outcome, so that the rebuild after an error offers
                      // an enabled button again.
                      state->sending = false;
                      if (result.ok()) return controls.done(true);
                      state->error = result.error();
                      controls.rebuild();
                  });
    });
    column->addWidget(send, 0, Qt::AlignLeft);
    return content;
}

}  // namespace

Json newRequestBody(const std::optional<QString>& requestType, const QString& text) {
    // The type "leave" with the text "Two days" gives kind "request", request_type "leave" and
    // text "Two days". The `request_type` key is present even without a type, and empty details go
    // out as an empty text.
    return Json{{"kind", "request"},
                {"request_type", requestType ? Json(toStdString(*requestType)) : Json(nullptr)},
                {"text", toStdString(text)}};
}

QWidget* openNewRequestSheet(QWidget* anchor, Session& session, const Json& types, const QObject* receiver,
                             std::function<void()> sent) {
    auto state = std::make_shared<SheetState>();
    state->types = requestTypes(types);
    // The first type is preselected, matching what the menu shows, so a teacher who never touches
    // the menu still sends a type.
    if (!state->types.isEmpty()) state->chosen = state->types.first().value;
    QWidget* layer = showModalSideSheet(
        anchor, QStringLiteral("Send a request"),
        [&session, state](const SideSheetControls& controls) {
            return sheetContent(session, state, controls);
        },
        receiver,
        [sent = std::move(sent)](const std::optional<QVariant>& value) {
            // An absent value or a false one means that the sheet ended without a stored request.
            if (value && value->toBool()) sent();
        });
    // The layer is known only once the sheet is shown. That is early enough, because the send
    // handler reads this pointer at the click.
    state->layer = layer;
    return layer;
}

}  // namespace tlv::tutor
