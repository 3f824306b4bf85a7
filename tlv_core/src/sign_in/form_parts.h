#pragma once

#include "theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tlv::sign_in {

// The heading and explanation that open each sign-in form.
inline QLabel* formTitle(const QString& text, qreal size) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("formTitle"));
    applyTextStyle(label, TLV::display(size));
    label->setWordWrap(true);
    return label;
}

inline QLabel* formLead(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("formLead"));
    applyTextStyle(label, {TLV::text(15), colors::body});
    label->setWordWrap(true);
    return label;
}

}  // namespace tlv::sign_in
