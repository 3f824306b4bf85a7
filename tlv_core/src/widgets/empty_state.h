#pragma once

#include "style/icons.h"

#include <QString>
#include <QWidget>

namespace tlv {

// What a list shows when it has nothing: an icon in a pale circle, a title and an optional line.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(const QString& title, const QString& subtitle, Icon icon, QWidget* parent = nullptr);
    EmptyState(const QString& title, Icon icon, QWidget* parent = nullptr)
        : EmptyState(title, {}, icon, parent) {}
};

}  // namespace tlv
