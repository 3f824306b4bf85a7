#pragma once

#include "style/theme.h"
#include "widgets/text_block.h"

namespace tlv::sign_in {

// The heading and explanation that open each sign-in form.
inline TextBlock* formTitle(const QString& text, qreal size) {
    return makeText(text, TLV::display(size), {}, QStringLiteral("formTitle"));
}

inline TextBlock* formLead(const QString& text) {
    return makeText(text, {TLV::text(15), colors::body, 1.45}, {}, QStringLiteral("formLead"));
}

}  // namespace tlv::sign_in
