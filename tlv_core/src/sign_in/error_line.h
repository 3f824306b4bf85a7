#pragma once

#include <QWidget>

namespace tlv {
class TextBlock;
}

namespace tlv::sign_in {

// A failure text on pale red under a form; hidden, with the gap above it, while it has no text.
class ErrorLine : public QWidget {
    Q_OBJECT

public:
    explicit ErrorLine(int gapAbove, QWidget* parent = nullptr);
    void setMessage(const QString& text);
    QString text() const;

private:
    TextBlock* _text;
};

}  // namespace tlv::sign_in
