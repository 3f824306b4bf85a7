#pragma once

#include <QWidget>

namespace tlv {
class Session;
}

namespace tlv::tutor {

// What a signed-in teacher sees until the workspace shell is in place: who is signed in, where,
// and a working sign-out.
class SignedInPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit SignedInPlaceholder(Session& session, QWidget* parent = nullptr);
};

}  // namespace tlv::tutor
