#pragma once

#include <QLabel>

namespace tlv::sign_in {

// A failure text on pale red under a form; hidden, with the gap above it, while it has no text.
class ErrorLine : public QLabel {
    Q_OBJECT

public:
    explicit ErrorLine(int gapAbove, QWidget* parent = nullptr);
    void setMessage(const QString& text);
};

}  // namespace tlv::sign_in
