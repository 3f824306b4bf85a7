#include "widgets/tool_tip.h"

namespace tlv {

QString plainToolTip(const QString& text) {
    if (text.isEmpty()) return {};
    // Escaped inside markup of its own, so it is never read as markup; line breaks and runs of
    // spaces stay as written, and a long text wraps.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</span>");
}

}  // namespace tlv
