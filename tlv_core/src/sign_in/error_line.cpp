#include "sign_in/error_line.h"

#include "theme.h"

namespace tlv::sign_in {

ErrorLine::ErrorLine(int gapAbove, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("errorLine"));
    setWordWrap(true);
    setFont(TLV::text(14, QFont::DemiBold));
    setStyleSheet(QStringLiteral(
                      "#errorLine { background: #FEE2E2; color: #991B1B; border-radius: 12px; padding: 12px; "
                      "margin-top: %1px; }")
                      .arg(gapAbove));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setVisible(false);
}

void ErrorLine::setMessage(const QString& text) {
    setText(text);
    setVisible(!text.isEmpty());
}

}  // namespace tlv::sign_in
