#pragma once

#include "base/json.h"

#include <QList>
#include <QWidget>

namespace tlv::tutor {

// One section of the requests page: a titled panel with its count and a block per request.
class RequestList : public QWidget {
    Q_OBJECT

public:
    RequestList(const QString& title, const QString& emptyText, const QList<const Json*>& items,
                QWidget* parent = nullptr);

    const QString& title() const { return _title; }

private:
    QString _title;
};

}  // namespace tlv::tutor
