#pragma once

#include <QWidget>

namespace tlv::tutor {

// The page of an entry whose records are not in the app yet: its title and a short word that the
// page is on its way.
class PendingPage : public QWidget {
    Q_OBJECT

public:
    explicit PendingPage(const QString& title, QWidget* parent = nullptr);
};

}  // namespace tlv::tutor
