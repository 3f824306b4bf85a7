/*
 * Builds a line edit inside the shared frame: the public constructor creates the editor and
 * delegates, so the base class and `_edit` get the same pointer.
 */
#include "widgets/text_field.h"

#include "style/theme.h"

namespace tlv {

TextField::TextField(const QString& label, QWidget* parent) : TextField(new QLineEdit, label, parent) {}

TextField::TextField(QLineEdit* edit, const QString& label, QWidget* parent)
    : FieldFrame(edit, label, metrics::fieldHeight, parent), _edit(edit) {
    _edit->setFrame(false);
    _edit->setFont(TLV::text(15, QFont::Medium));
    if (!label.isEmpty()) _edit->setAccessibleName(label);
    connect(_edit, &QLineEdit::textChanged, this, &TextField::editorChanged);
}

}  // namespace tlv
