/*
 * Shows the form for a class's lesson, holds the input and posts it. _form is the state: a choice
 * changes it and calls rebuild, which makes the whole body anew from _form, the options and the
 * config, while typing only writes to _form so the field keeps its focus. The options arrive after
 * construction, and a loading line stands in until then. showSaveState puts the save's progress,
 * note and errors on whichever widgets the current body has. An accepted save becomes the state
 * that unsaved compares with.
 */
#include "call/lesson_log/lesson_log.h"

#include "academy/api.h"
#include "academy/session.h"
#include "call/lesson_log/ayah_picker.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/check_box.h"
#include "widgets/dropdown.h"
#include "widgets/icon_box.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"
#include "widgets/text_field.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tlv::call {
namespace {

constexpr int kGap = 12;

TextBlock* caption(const QString& text) {
    return makeText(text, {TLV::text(13, QFont::DemiBold), colors::body});
}

TextBlock* errorLine(const QString& text, const QString& name) {
    return makeText(text, {TLV::text(12, QFont::DemiBold), colors::error}, {}, name);
}

// A column headed by a caption, for a drop-down and what goes with it.
std::pair<QWidget*, QVBoxLayout*> captioned(const QString& text) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption(text));
    return {box, column};
}

// A drop-down of (label, value) items, showing `current`, with nothing chosen when it is not there.
Dropdown* dropdown(const QString& name, const QString& placeholder,
                   const QList<std::pair<QString, QVariant>>& items, const QVariant& current) {
    auto* list = new Dropdown;
    list->setObjectName(name);
    list->setAccessibleName(placeholder);
    list->setPlaceholderText(placeholder);
    for (const auto& [label, value] : items) list->addItem(label, value);
    list->setCurrentIndex(current.isValid() ? list->findData(current) : -1);
    return list;
}

}  // namespace

const QString LessonLog::kLoadingText = QStringLiteral("Loading the lesson log…");
const QString LessonLog::kSavedText = QStringLiteral("Lesson saved");

LessonLog::LessonLog(Session& session, Config config, QWidget* parent)
    : QWidget(parent), _session(session), _config(std::move(config)), _column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("lessonLog"));
    _column->setContentsMargins(0, 0, 0, 0);
    const Json& lesson = _config.loggedLesson;
    _form.course = integerOf(member(lesson, "course_id"));
    _form.book = integerOf(member(lesson, "book_id"));
    _form.rangeStart = ::tlv::textField(lesson, "sabaq_from").value_or(QString());
    _form.rangeEnd = ::tlv::textField(lesson, "sabaq_to").value_or(QString());
    _form.juz = integerOf(member(lesson, "sabaq_juz"));
    _form.wholeJuz = lesson::wholeJuzLogged(lesson);
    // Taken before the typed input replaces _form. The other way round, input carried in through
    // the config would count as already saved.
    _saved = _form;
    if (_config.typed) _form = *_config.typed;
    // _options is still empty, so this first body is the loading line; the answer to the request
    // below brings the real form.
    rebuild();
    Api* api = _session.api();
    if (!api) return;
    api->get(QStringLiteral("/api/teach/lesson-options/?student=%1").arg(_config.studentId), this,
             [this](const ApiResult& result) {
                 if (!result.ok()) return;
                 _options = result.map();
                 rebuild();
             });
}

// The course in effect, worked out from the user's choice, whether a lesson is logged, and the
// options. _form.course is not changed by it, so the list, the parts and the posted body must ask
// here instead of reading that field.
std::optional<long long> LessonLog::chosenCourse() const {
    return lesson::chosenCourse(_form.course, !_config.loggedLesson.is_null(),
                                _options.value_or(Json::object()));
}

// Uses the same course row and options as rebuild, so the parts sent with the body are those the
// form shows.
QStringList LessonLog::parts() const {
    const Json options = _options.value_or(Json::object());
    return lesson::parts(lesson::courseRow(options, chosenCourse()), options);
}

// Finds the stored text for a key, or adds it with the logged lesson's value as its start. A field
// the user has emptied keeps its entry, so the next rebuild does not bring the logged text back.
// Adding a key may move the entries, so callers use the reference before another key is added.
QString& LessonLog::textOf(const QString& key) {
    for (auto& [k, text] : _form.texts)
        if (k == key) return text;
    _form.texts.push_back({key, plainText(member(_config.loggedLesson, toStdString(key).c_str()))});
    return _form.texts.back().second;
}

// Adds nothing, unlike textOf: a key whose field has not been made yet gives an empty text, even
// when the logged lesson has a value for it.
QString LessonLog::text(const QString& key) const {
    for (const auto& [k, text] : _form.texts)
        if (k == key) return text;
    return {};
}

// For changes that do not come from typing in the field itself; the rebuild makes the widgets show
// the new text.
void LessonLog::setText(const QString& key, const QString& text) {
    textOf(key) = text;
    rebuild();
}

// Fills in a copy, because the course in effect, the parts and the page are worked out at the
// moment of sending. _form keeps only the user's input, which is what unsaved compares.
Json LessonLog::body() const {
    lesson::FormState state = _form;
    state.course = chosenCourse();
    state.parts = parts();
    state.mushafPage = _config.mushafPage;
    return lesson::body(state);
}

// _form.texts gains an entry as soon as a field is made, so it can hold keys that _saved lacks;
// the logged lesson, where those texts start, is passed along too.
bool LessonLog::unsaved() const {
    return lesson::unsaved(_form, _saved, _config.loggedLesson);
}

void LessonLog::setMushafPage(int page) {
    if (page == _config.mushafPage) return;
    // Kept even when no "Pages" field is shown, since body and the next rebuild read it from here.
    _config.mushafPage = page;
    // Only the "Pages" hint shows it: the field being typed in keeps its place.
    if (_body)
        if (auto* pages = _body->findChild<FieldFrame*>(QStringLiteral("pages")))
            pages->setHint(QStringLiteral("Page %1").arg(page));
}

void LessonLog::setPageRange(const std::optional<std::pair<QString, QString>>& range) {
    // Only a range that appears or goes away adds or removes the fill button. Between one range
    // and another no rebuild is needed, as the button reads _config.pageRange when it is clicked.
    const bool buttonChanges = range.has_value() != _config.pageRange.has_value();
    _config.pageRange = range;
    if (buttonChanges) rebuild();
}

void LessonLog::chooseCourse(std::optional<long long> course) {
    _form.course = course;
    // Books are listed per course, so a book chosen under the former course is dropped.
    _form.book.reset();
    rebuild();
}

void LessonLog::chooseBook(std::optional<long long> book) {
    _form.book = book;
    rebuild();
}

void LessonLog::setWholeJuz(bool whole) {
    _form.wholeJuz = whole;
    rebuild();
}

void LessonLog::chooseJuz(std::optional<long long> juz) {
    _form.juz = juz;
    rebuild();
}

// Takes both ends together so that one rebuild shows them. A picker passes the other end straight
// from _form, so one argument can be the very field it is assigned to, which leaves that field as
// it was.
void LessonLog::setRange(const QString& start, const QString& end) {
    _form.rangeStart = start;
    _form.rangeEnd = end;
    rebuild();
}

void LessonLog::save() {
    Api* api = _session.api();
    // A second call while a save is on its way does nothing, so one lesson is not posted twice at
    // once.
    if (_saving || !api) return;
    _saving = true;
    _savedNote.clear();
    _errors.clear();
    showSaveState();
    // The body and the copy of _form are both taken now. If "A" is posted as homework and "AB"
    // typed before the answer, _saved gets "A" and the form still differs from it.
    api->post(QStringLiteral("/api/calls/%1/lesson/").arg(_config.callId), body(), this,
              [this, sent = _form](const ApiResult& result) {
                  _saving = false;
                  if (result.ok()) {
                      // What was typed while the save was on its way is still to be saved.
                      _saved = sent;
                      _savedNote = kSavedText;
                      showSaveState();
                      // Called last, after the form has settled its own state; nothing here
                      // touches the form once the owner has been told.
                      if (_config.onSaved) _config.onSaved(result.map());
                      return;
                  }
                  // The keys of the fields now shown go along so that errors can be matched to
                  // them. The message under the empty key is the one showSaveState puts on the
                  // general error line.
                  _errors = lesson::errorsOf(result.body(), result.error(), _fieldKeys);
                  showSaveState();
              });
}

// Copies _saving, _savedNote and _errors to the widgets. They are null until the options arrive,
// hence the checks. rebuild calls it for each new body, so a save on its way or an error outlives
// the change of widgets.
void LessonLog::showSaveState() {
    if (_saveButton) {
        _saveButton->setText(_saving ? QStringLiteral("Saving…") : QStringLiteral("Save lesson"));
        _saveButton->setEnabled(!_saving);
    }
    // The text and its row are made together, so one check covers both.
    if (_savedText) {
        _savedText->setText(_savedNote);
        _savedRow->setVisible(!_savedNote.isEmpty());
    }
    const auto message = [this](TextBlock* line, const QString& key) {
        if (!line) return;
        line->setText(_errors.value(key));
        line->setVisible(_errors.contains(key));
    };
    message(_sabaqError, QStringLiteral("sabaq_from"));
    message(_generalError, QString());
    // Every field is told, those without an error with an empty text, so a message from an earlier
    // save does not stay.
    for (auto frame = _frames.cbegin(); frame != _frames.cend(); ++frame)
        if (frame.value()) frame.value()->setError(_errors.value(frame.key()));
}

// Makes a field tied to _form by its key. The key also goes to _fieldKeys and _frames, for errors,
// and becomes the object name, by which setMushafPage finds the "pages" field. Edits are written
// back without a rebuild, which would replace the field while it is being typed in.
FieldFrame* LessonLog::textField(const QString& key, const QString& label, int lines, const QString& hint) {
    QString& value = textOf(key);
    _fieldKeys.insert(key);
    FieldFrame* frame = nullptr;
    if (lines <= 1) {
        auto* field = new TextField(label);
        // Set before the connection is made, so filling the field is not taken for typing.
        field->edit()->setText(value);
        // Looks the text up by key on each edit instead of keeping the reference, since fields
        // made later add entries to the same list.
        connect(field->edit(), &QLineEdit::textChanged, this,
                [this, key](const QString& text) { textOf(key) = text; });
        frame = field;
    } else {
        auto* area = new TextArea(lines, 4, label);
        area->setPlainText(value);
        connect(area, &TextArea::textChanged, this, [this, key, area] { textOf(key) = area->toPlainText(); });
        frame = area;
    }
    frame->setObjectName(key);
    if (!hint.isEmpty()) frame->setHint(hint);
    _frames.insert(key, frame);
    return frame;
}

// Returns null when there is no course or it has no books, and rebuild then leaves the section
// out.
QWidget* LessonLog::bookSection(const Json* course) {
    const QList<const Json*> books = course ? objectsIn(*course, "books") : QList<const Json*>{};
    if (books.isEmpty()) return nullptr;
    const auto [section, column] = captioned(QStringLiteral("Book"));
    QList<std::pair<QString, QVariant>> items;
    const Json* chosen = nullptr;
    for (const Json* book : books) {
        const auto id = integerOf(member(*book, "id"));
        if (!id) continue;
        items.push_back({plainText(member(*book, "name")), *id});
        // An empty choice equals no id, so nothing is chosen then; if an id is repeated, the first
        // book with it is used.
        if (id == _form.book && !chosen) chosen = book;
    }
    auto* list = dropdown(QStringLiteral("book"), QStringLiteral("Book"), items,
                          _form.book ? QVariant(*_form.book) : QVariant());
    connect(list, &QComboBox::activated, this,
            [this, list](int index) { chooseBook(list->itemData(index).toLongLong()); });
    column->addWidget(list);
    // The column already puts 6 between its items, so 12 - 6 = 6 more makes the gap kGap.
    column->addSpacing(kGap - 6);

    QStringList lessons;
    if (chosen && member(*chosen, "lessons").is_array())
        for (const Json& lessonName : member(*chosen, "lessons"))
            if (lessonName.is_string()) lessons << plainText(lessonName);
    // Without any lesson names to choose from, the lesson is typed instead, and kept under the
    // same key the list writes to.
    if (lessons.isEmpty()) {
        column->addWidget(textField(QStringLiteral("book_lesson"), QStringLiteral("Regular lesson")));
        return section;
    }
    column->addWidget(caption(QStringLiteral("Regular lesson")));
    // The dash carries an empty text, which lets the user take back a chosen lesson.
    QList<std::pair<QString, QVariant>> lessonItems{{QStringLiteral("—"), QString()}};
    for (const QString& name : lessons) lessonItems.push_back({name, name});
    const QString current = textOf(QStringLiteral("book_lesson"));
    // An empty text, or one that is not in this book's list, shows the placeholder. The stored
    // text is left alone until an item is chosen.
    auto* lessonList = dropdown(QStringLiteral("bookLesson"), QStringLiteral("Regular lesson"), lessonItems,
                                lessons.contains(current) ? QVariant(current) : QVariant());
    connect(lessonList, &QComboBox::activated, this, [this, lessonList](int index) {
        setText(QStringLiteral("book_lesson"), lessonList->itemData(index).toString());
    });
    column->addWidget(lessonList);
    return section;
}

// Shows the juz list or the two ayah pickers, by _form.wholeJuz. The values of the hidden choice
// stay in _form, so ticking the box and unticking it brings the range back.
QWidget* LessonLog::sabaqSection(const Json& surahs) {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->addWidget(
        makeText(QStringLiteral("Sabaq (new lesson)"), {TLV::text(14, QFont::Bold), colors::ink}), 1);
    auto* whole = new CheckBox(QStringLiteral("A whole juz"));
    whole->setObjectName(QStringLiteral("wholeJuz"));
    // Set before toggled is connected; otherwise a ticked box would call setWholeJuz and start
    // another rebuild in the middle of this one.
    whole->setChecked(_form.wholeJuz);
    connect(whole, &QCheckBox::toggled, this, [this](bool on) { setWholeJuz(on); });
    title->addWidget(whole);
    column->addLayout(title);
    if (_form.wholeJuz) {
        QList<std::pair<QString, QVariant>> juzs;
        for (long long j = 1; j <= 30; ++j) juzs.push_back({QStringLiteral("Juz %1").arg(j), j});
        auto* list = dropdown(QStringLiteral("juz"), QStringLiteral("Juz"), juzs,
                              _form.juz ? QVariant(*_form.juz) : QVariant());
        connect(list, &QComboBox::activated, this,
                [this, list](int index) { chooseJuz(list->itemData(index).toLongLong()); });
        column->addWidget(list);
    } else {
        auto* pickers = new QHBoxLayout;
        pickers->setSpacing(12);
        // Each picker reports its own end, and the other end is read from _form at the moment of
        // the pick. The rebuild that follows makes new pickers, which gives the ayah list the
        // length of the new surah.
        pickers->addWidget(new AyahPicker(QStringLiteral("From"), _form.rangeStart, surahs,
                                          [this](const QString& key) { setRange(key, _form.rangeEnd); }),
                           1);
        pickers->addWidget(new AyahPicker(QStringLiteral("To"), _form.rangeEnd, surahs,
                                          [this](const QString& key) { setRange(_form.rangeStart, key); }),
                           1);
        column->addLayout(pickers);
        if (_config.pageRange) {
            QPushButton* fill = makeButton(QStringLiteral("Fill from this page"), ButtonKind::text);
            fill->setObjectName(QStringLiteral("fillFromPage"));
            // The range can be read without a check because the button is made only when there is
            // one, and setPageRange rebuilds when it goes.
            connect(fill, &QPushButton::clicked, this,
                    [this] { setRange(_config.pageRange->first, _config.pageRange->second); });
            column->addWidget(fill, 0, Qt::AlignLeft);
        }
    }
    // No text field has this key, so it is added by hand; its error is shown on the line below,
    // not on a frame.
    _fieldKeys.insert(QStringLiteral("sabaq_from"));
    _sabaqError = errorLine({}, QStringLiteral("sabaqFromError"));
    column->addWidget(_sabaqError);
    column->addSpacing(kGap - 8);
    column->addWidget(textField(QStringLiteral("sabaq"), QStringLiteral("Sabaq in words (optional)"), 1,
                                QStringLiteral("Or in words, e.g. Qaida lesson 12")));
    return section;
}

// Makes a complete new body and swaps it for the old one. The pointers, frames and keys are
// cleared first because they belong to the old body; the sections add their own again as they are
// made, so only fields really shown can receive errors.
void LessonLog::rebuild() {
    _fieldKeys.clear();
    _frames.clear();
    _sabaqError = _generalError = _savedText = nullptr;
    _saveButton = nullptr;
    _savedRow = nullptr;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);

    if (!_options) {
        column->addWidget(
            makeText(kLoadingText, {TLV::text(14), colors::muted}, {}, QStringLiteral("lessonLoading")));
    } else {
        const Json& options = *_options;
        const std::optional<long long> course = chosenCourse();
        const Json* row = lesson::courseRow(options, course);
        const QStringList parts = lesson::parts(row, options);

        const auto [courseBox, courseColumn] = captioned(QStringLiteral("Course"));
        QList<std::pair<QString, QVariant>> courses;
        for (const Json* item : objectsIn(options, "courses"))
            if (const auto id = integerOf(member(*item, "id")))
                courses.push_back({lesson::courseLabel(*item), *id});
        auto* courseList = dropdown(QStringLiteral("course"), QStringLiteral("Course"), courses,
                                    course ? QVariant(*course) : QVariant());
        connect(courseList, &QComboBox::activated, this,
                [this, courseList](int index) { chooseCourse(courseList->itemData(index).toLongLong()); });
        courseColumn->addWidget(courseList);
        column->addWidget(courseBox);

        // These sections depend on the parts of the course. Homework, remarks and the parent's
        // note further down are made for every course.
        if (parts.contains(QStringLiteral("book")))
            if (QWidget* books = bookSection(row)) column->addWidget(books);
        if (parts.contains(QStringLiteral("sabaq")))
            column->addWidget(sabaqSection(member(options, "surahs")));
        if (parts.contains(QStringLiteral("sabqi_manzil"))) {
            auto* revision = new QHBoxLayout;
            revision->setSpacing(12);
            revision->addWidget(textField(QStringLiteral("sabqi_juz"), QStringLiteral("Sabqi juz")), 1);
            revision->addWidget(textField(QStringLiteral("manzil_juz"), QStringLiteral("Manzil juz")), 1);
            column->addLayout(revision);
        }
        if (parts.contains(QStringLiteral("tajweed_rule")))
            column->addWidget(textField(QStringLiteral("tajweed_rule"), QStringLiteral("Tajweed rule today"),
                                        1, QStringLiteral("e.g. Qalqalah")));
        if (parts.contains(QStringLiteral("new_words")))
            column->addWidget(textField(QStringLiteral("new_words"), QStringLiteral("New words memorised")));
        if (parts.contains(QStringLiteral("reflection")))
            column->addWidget(
                textField(QStringLiteral("reflection"), QStringLiteral("Reflection questions"), 2));
        if (parts.contains(QStringLiteral("pages")))
            column->addWidget(textField(QStringLiteral("pages"), QStringLiteral("Pages"), 1,
                                        QStringLiteral("Page %1").arg(_config.mushafPage)));
        column->addWidget(textField(QStringLiteral("homework"), QStringLiteral("Homework")));
        column->addWidget(textField(QStringLiteral("remarks"), QStringLiteral("Remarks for the family"), 2));
        // The rule changes only the label here; save does not test it before posting.
        const bool required = isTrue(member(options, "rules"), "parent_note_required");
        column->addWidget(textField(QStringLiteral("parent_note"),
                                    required
                                        ? QStringLiteral("Special note for the parent and office (required)")
                                        : QStringLiteral("Special note for the parent and office"),
                                    2));
        _generalError = errorLine({}, QStringLiteral("lessonError"));
        column->addWidget(_generalError);

        auto* actions = new QHBoxLayout;
        actions->setSpacing(12);
        _saveButton = makeButton(QStringLiteral("Save lesson"), ButtonKind::filled);
        _saveButton->setObjectName(QStringLiteral("saveLesson"));
        connect(_saveButton, &QPushButton::clicked, this, &LessonLog::save);
        actions->addWidget(_saveButton);
        // Holds the icon and the text together, so that showSaveState can hide both at once.
        _savedRow = new QWidget;
        auto* saved = new QHBoxLayout(_savedRow);
        saved->setContentsMargins(0, 0, 0, 0);
        saved->setSpacing(12);
        saved->addWidget(
            new IconBox(Icon::circleCheck, 20, 0, Qt::transparent, toneColors(Tone::green).foreground, 18));
        _savedText = makeText({}, {TLV::text(14, QFont::Bold), toneColors(Tone::green).foreground}, {1},
                              QStringLiteral("lessonSaved"));
        saved->addWidget(_savedText, 1);
        actions->addWidget(_savedRow, 1);
        column->addLayout(actions);
    }
    // Runs before the new body joins the layout, so empty error lines and the saved row are hidden
    // before they can be seen.
    showSaveState();
    if (_body) {
        _body->hide();
        // rebuild is often called from a signal of a widget inside the old body, such as the
        // course list. Deleting at once would destroy the sender during its own signal, so the old
        // body is hidden now and deleted when control is back in the event loop.
        _body->deleteLater();
    }
    _body = body;
    _column->addWidget(body);
}

}  // namespace tlv::call
