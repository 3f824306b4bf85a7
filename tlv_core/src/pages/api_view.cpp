/*
 * Loads a path when the widget is first shown and swaps a single content widget as answers arrive.
 * rebuild() picks the content from the stored result, and present() puts it in the layout in place
 * of the old one. Until the first answer there is no result, so the constructor's rebuild() shows
 * loading rows.
 */
#include "pages/api_view.h"

#include "academy/api.h"
#include "academy/session.h"
#include "widgets/loading_rows.h"
#include "widgets/notice.h"

#include <QVBoxLayout>

namespace tlv {

ApiView::ApiView(Session& session, QString path, Builder builder, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _path(std::move(path)),
      _builder(std::move(builder)),
      _layout(new QVBoxLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void ApiView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!_started) {
        _started = true;
        reload();
    }
}

void ApiView::setPath(const QString& path) {
    if (path == _path) return;
    _path = path;
    _started = true;
    reload();
}

void ApiView::reload() {
    Api* api = _session.api();
    if (!api) return;  // signed out: the root is about to replace this page
    const int request = ++_latest;
    api->get(_path, this, [this, request](const ApiResult& result) {
        // A later reload() has raised _latest, so a slow answer to an older request or an earlier
        // path is dropped.
        if (request != _latest) return;
        _result = result;
        rebuild();
    });
}

void ApiView::rebuild() {
    if (!_result) return present(new LoadingRows(4));
    if (!_result->ok()) return present(new Notice(_result->error(), Tone::red, Icon::alertCircle));
    present(_builder ? _builder(*_result, [this] { reload(); }) : new QWidget);
}

void ApiView::present(QWidget* content) {
    if (_content) {
        // A handler inside the old content may have started this rebuild, so its deletion waits
        // for the event loop.
        _content->hide();
        _content->deleteLater();
    }
    _content = content;
    _layout->addWidget(content);
}

}  // namespace tlv
