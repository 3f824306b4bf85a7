#pragma once

#include "academy/api_result.h"

#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tlv {

class Session;

// Loads one academy path and shows loading rows, a red notice with the error text, or the content
// that the builder makes from the answer.
class ApiView : public QWidget {
    Q_OBJECT

public:
    // `reload` loads the path again; the shown content stays until the new answer replaces it.
    using Builder = std::function<QWidget*(const ApiResult& result, const std::function<void()>& reload)>;

    ApiView(Session& session, QString path, Builder builder, QWidget* parent = nullptr);

    const QString& path() const { return _path; }
    // A different path loads again; the same path does nothing.
    void setPath(const QString& path);
    // Takes effect at the next answer; does not load.
    void setBuilder(Builder builder) { _builder = std::move(builder); }
    const std::optional<ApiResult>& result() const { return _result; }

    void reload();
    // Builds the content again from the answer it holds (a filter changed, say); no request.
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void present(QWidget* content);

    Session& _session;
    QString _path;
    Builder _builder;
    std::optional<ApiResult> _result;
    bool _started = false;
    int _latest = 0;  // only the newest request's answer is shown
    QVBoxLayout* _layout;
    QPointer<QWidget> _content;
};

}  // namespace tlv
