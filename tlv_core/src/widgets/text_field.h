#pragma once

#include "widgets/field_frame.h"

#include <QLineEdit>

namespace tlv {

// A one-line text field in the shared field frame, with a floating label (or, without a label, the
// line edit's own placeholder).
class TextField : public FieldFrame {
    Q_OBJECT

public:
    explicit TextField(const QString& label, QWidget* parent = nullptr);

    QLineEdit* edit() const { return _edit; }
    QString text() const { return _edit->text(); }

protected:
    bool editorEmpty() const override { return _edit->text().isEmpty(); }
    void setEditorPlaceholder(const QString& text) override { _edit->setPlaceholderText(text); }

private:
    TextField(QLineEdit* edit, const QString& label, QWidget* parent);

    QLineEdit* _edit;
};

}  // namespace tlv
