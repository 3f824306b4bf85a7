/*
 * Takes an academy code and hands it to the session. Return in the field and the Continue button
 * both lead to submit, which answers an empty entry with an error line and otherwise locks the
 * form until the session's callback runs. That callback unlocks the form and shows or clears the
 * error; moving on to another screen is left to whoever watches the session.
 */
#include "sign_in/academy_code.h"

#include "academy/session.h"
#include "sign_in/error_line.h"
#include "sign_in/form_parts.h"
#include "widgets/buttons.h"
#include "widgets/text_field.h"

#include <QVBoxLayout>

namespace tlv::sign_in {

AcademyCode::AcademyCode(Session& session, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _code(new TextField(QStringLiteral("Academy code"))),
      _error(new ErrorLine(12)),
      _continue(makeButton(QStringLiteral("Continue"), ButtonKind::filled)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(formTitle(QStringLiteral("Your academy"), 36));
    column->addSpacing(8);
    column->addWidget(
        formLead(QStringLiteral("Type the academy code your academy gave you, or its web address name.")));
    column->addSpacing(26 - TextField::kTop);

    _code->setLeadingIcon(Icon::building);
    // Ask for capitals; what is typed is sent as typed, only trimmed.
    _code->edit()->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    connect(_code->edit(), &QLineEdit::returnPressed, this, &AcademyCode::submit);
    column->addWidget(_code);

    column->addWidget(_error);
    column->addSpacing(20);
    connect(_continue, &QPushButton::clicked, this, &AcademyCode::submit);
    column->addWidget(_continue);
}

void AcademyCode::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus is set on the first show only, so showing the form again does not pull it back from
    // where the user put it.
    if (!_focused) {
        _focused = true;
        _code->edit()->setFocus(Qt::OtherFocusReason);
    }
}

void AcademyCode::setBusy(bool busy) {
    _busy = busy;
    _continue->setEnabled(!busy);
    _continue->setText(busy ? QStringLiteral("Looking it up…") : QStringLiteral("Continue"));
}

void AcademyCode::submit() {
    // Return still fires while the button is disabled, so this check is what stops a second
    // lookup.
    if (_busy) return;
    const QString code = _code->text();
    if (code.trimmed().isEmpty()) {
        _error->setMessage(QStringLiteral("Enter the academy code your academy gave you."));
        return;
    }
    // Busy is set before the call, so even a callback that ran at once would leave the form
    // unlocked.
    setBusy(true);
    _error->setMessage({});
    _session.chooseAcademy(code, this, [this](const std::optional<QString>& error) {
        setBusy(false);
        _error->setMessage(error.value_or(QString()));
    });
}

}  // namespace tlv::sign_in
