/*
 * Greets the signed-in teacher, names the role and academy, and offers a button that ends the
 * session. The texts are read once in the constructor, so later changes to the session do not show
 * here.
 */
#include "signed_in_placeholder.h"

#include "session.h"
#include "theme.h"
#include "widgets/buttons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tlv::tutor {

SignedInPlaceholder::SignedInPlaceholder(Session& session, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 48, 48, 48);
    column->setSpacing(8);
    column->addStretch(1);

    auto* greeting = new QLabel(QStringLiteral("Assalamu alaikum, %1.").arg(session.name()));
    applyTextStyle(greeting, TLV::display(34));
    greeting->setAlignment(Qt::AlignCenter);
    column->addWidget(greeting);

    // Both me() and the academy may be absent, so each is tested before use and gives an empty
    // text instead. Without a role label the separator is dropped too, leaving just the academy's
    // name.
    const QString roleLabel =
        session.me() ? textField(*session.me(), "role_label").value_or(QString()) : QString();
    const QString academy = session.academy() ? session.academy()->name : QString();
    auto* where = new QLabel(roleLabel.isEmpty() ? academy : roleLabel + QStringLiteral(" · ") + academy);
    applyTextStyle(where, {TLV::text(15), colors::body});
    where->setAlignment(Qt::AlignCenter);
    column->addWidget(where);
    column->addSpacing(20);

    auto* signOut = makeButton(QStringLiteral("Sign out"), ButtonKind::outlined);
    signOut->setObjectName(QStringLiteral("signOut"));
    connect(signOut, &QPushButton::clicked, this, [this, signOut, &session] {
        // Disabled before the request starts, so that a second click cannot start another
        // sign-out. The session is captured by reference and must outlive this widget.
        signOut->setEnabled(false);
        session.signOut(this, {});
    });
    column->addWidget(signOut, 0, Qt::AlignCenter);
    column->addStretch(1);
}

}  // namespace tlv::tutor
