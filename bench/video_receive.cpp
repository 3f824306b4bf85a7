// Receiving the student's video, measured against a bare GStreamer pipeline doing the same work:
// connect → first decoded picture, and the process's CPU while 640×480 at 30 fps arrives (and, for
// the app, is drawn in the stage's rounded picture); the pictures that still arrive when 5 % of
// what the room service sends is lost; drawing one picture in a rounded view against the path clip
// it replaced; and how soon pictures flow both ways again after a 5 s network cut. Runs inside
// with_janus.sh; the student is a child process of its own, so its encoding is counted for neither
// side. Prints every figure with its ratio.
#include "call/room/frame_track.h"
#include "call/room/janus_room.h"
#include "call/room/janus_session.h"
#include "call/room/room_rules.h"
#include "call/video_stage/stage_picture.h"
#include "call/video_stage/video_stage_rules.h"
#include "call/video_stage/video_view.h"
#include "style/theme.h"

#define GST_USE_UNSTABLE_API
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

using namespace tlv;
using namespace tlv::call;
using namespace std::chrono_literals;

namespace {

constexpr int kRuns = 5;
constexpr int kLossRuns = 3;
constexpr auto kWarmUp = 2s;
constexpr auto kMeasure = 10s;
constexpr double kSentFps = 30;
constexpr int kDrawings = 1000;
constexpr auto kCut = 5s;

// 5 % of the packets the room service's media ports send are dropped: what the teacher receives.
constexpr const char* kLossRule = R"(table inet tlv_bench_loss {
  chain out {
    type filter hook output priority 0; policy accept;
    udp sport 20000-20200 numgen random mod 100 < 5 drop
  }
})";
// Every packet in the namespace dropped: a network cut both ways.
constexpr const char* kCutRule = R"(table inet tlv_bench_cut {
  chain out {
    type filter hook output priority 0; policy drop;
  }
})";

bool nft(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral("nft"), arguments);
    process.write(input);
    process.closeWriteChannel();
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A table of rules in this namespace for as long as it lives.
class NetworkRule {
public:
    NetworkRule(const char* rules, const char* table) : _table(QString::fromLatin1(table)) {
        _on = nft({QStringLiteral("-f"), QStringLiteral("-")}, rules);
    }
    ~NetworkRule() { lift(); }
    bool isOn() const { return _on; }
    void lift() {
        if (_on) nft({QStringLiteral("delete"), QStringLiteral("table"), QStringLiteral("inet"), _table});
        _on = false;
    }

private:
    QString _table;
    bool _on = false;
};

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

QString token() {
    const QByteArray data =
        QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600) + ",janus," + JanusSession::kVideoRoom;
    return QString::fromLatin1(
        data + ":" +
        QMessageAuthenticationCode::hash(data, qgetenv("TLV_JANUS_SECRET"), QCryptographicHash::Sha1)
            .toBase64());
}

QString roomUrl(long long room) {
    return qEnvironmentVariable("TLV_JANUS_URL") + QStringLiteral("/?room=%1").arg(room);
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Waits in the event loop (asleep between events, so the wait costs no CPU of its own) until
// `done` holds or the limit passes; checked every 10 ms.
void pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    if (done()) return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(10ms);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
}

JanusReply ask(const std::function<void(JanusSession::Done)>& call) {
    std::optional<JanusReply> reply;
    call([&](const JanusReply& r) { reply = r; });
    pumpUntil([&] { return reply.has_value(); }, 15s);
    return reply.value_or(JanusReply{QStringLiteral("no answer"), Json::object(), std::nullopt});
}

// The room as the academy makes it.
bool createRoom(long long room) {
    JanusSession session(QUrl(qEnvironmentVariable("TLV_JANUS_URL")), token());
    if (ask([&](auto done) { session.open(&session, done); }).error) return false;
    const JanusReply attached = ask([&](auto done) { session.attach(&session, done); });
    const long long handle = integerOf(member(attached.data, "id")).value_or(0);
    const Json body = {{"request", "create"},
                       {"room", room},
                       {"publishers", 10},
                       {"notify_joining", true},
                       {"admin_key", qgetenv("TLV_JANUS_ADMIN_KEY").toStdString()}};
    return !ask([&](auto done) { session.message(handle, body, std::nullopt, &session, done); }).error;
}

// The student's camera feed id in the room, once it is there.
long long studentFeed(JanusSession& session, long long handle, long long room) {
    long long feed = 0;
    pumpUntil(
        [&] {
            const JanusReply list = ask([&](auto done) {
                session.message(handle, {{"request", "listparticipants"}, {"room", room}}, std::nullopt,
                                &session, done);
            });
            for (const Json* participant : objectsIn(list.data, "participants")) {
                const auto label = room_rules::parseDisplay(plainText(member(*participant, "display")));
                if (label && label->kind == room_rules::FeedKind::camera && isTrue(*participant, "publisher"))
                    feed = integerOf(member(*participant, "id")).value_or(0);
            }
            return feed != 0;
        },
        20s);
    return feed;
}

// A webrtcbin that receives one feed and decodes it to BGRx pictures into a fakesink, nothing else.
struct BarePipeline {
    GstElement* pipeline = nullptr;
    GstElement* webrtc = nullptr;
    std::atomic<unsigned long long> frames{0};

    BarePipeline() {
        pipeline = gst_pipeline_new(nullptr);
        webrtc = gst_element_factory_make("webrtcbin", nullptr);
        g_object_set(webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
        gst_bin_add(GST_BIN(pipeline), webrtc);
        GstWebRTCICE* ice = nullptr;
        g_object_get(webrtc, "ice-agent", &ice, nullptr);
        gboolean added = FALSE;
        g_signal_emit_by_name(ice, "add-local-ip-address", "127.0.0.2", &added);
        gst_object_unref(ice);
        g_signal_connect(webrtc, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer data) {
                             auto* self = static_cast<BarePipeline*>(data);
                             GstElement* bin = gst_parse_bin_from_description(
                                 "queue ! rtpvp8depay ! vp8dec ! videoconvert ! video/x-raw,format=BGRx ! "
                                 "fakesink name=out sync=false signal-handoffs=true",
                                 TRUE, nullptr);
                             GstElement* out = gst_bin_get_by_name(GST_BIN(bin), "out");
                             g_signal_connect(out, "handoff",
                                              G_CALLBACK(+[](GstElement*, GstBuffer*, GstPad*, gpointer d) {
                                                  static_cast<BarePipeline*>(d)->frames++;
                                              }),
                                              self);
                             gst_object_unref(out);
                             gst_bin_add(GST_BIN(self->pipeline), bin);
                             gst_element_sync_state_with_parent(bin);
                             GstPad* sink = gst_element_get_static_pad(bin, "sink");
                             gst_pad_link(pad, sink);
                             gst_object_unref(sink);
                         }),
                         this);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
    }
    ~BarePipeline() {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
    // Takes the offer, answers it; the answer's SDP.
    QString answer(const QString& offerSdp) {
        GstSDPMessage* sdp = nullptr;
        gst_sdp_message_new_from_text(offerSdp.toUtf8().constData(), &sdp);
        GstWebRTCSessionDescription* offer =
            gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_OFFER, sdp);
        GstPromise* set = gst_promise_new();
        g_signal_emit_by_name(webrtc, "set-remote-description", offer, set);
        gst_promise_wait(set);
        gst_promise_unref(set);
        gst_webrtc_session_description_free(offer);
        GstPromise* made = gst_promise_new();
        g_signal_emit_by_name(webrtc, "create-answer", nullptr, made);
        gst_promise_wait(made);
        GstWebRTCSessionDescription* answer = nullptr;
        gst_structure_get(gst_promise_get_reply(made), "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &answer,
                          nullptr);
        gst_promise_unref(made);
        GstPromise* local = gst_promise_new();
        g_signal_emit_by_name(webrtc, "set-local-description", answer, local);
        gst_promise_wait(local);
        gst_promise_unref(local);
        gchar* text = gst_sdp_message_as_text(answer->sdp);
        const QString out = QString::fromUtf8(text);
        g_free(text);
        gst_webrtc_session_description_free(answer);
        return out;
    }
};

struct Figures {
    double firstFrameMs = 0;
    double cpuPercent = 0;
    double fps = 0;
};

// Steady state: the CPU share and the pictures decoded each second over kMeasure once pictures flow.
template <typename Frames>
void measureWhileReceiving(Frames frames, Figures& figures) {
    pumpUntil([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(kWarmUp));
    const unsigned long long before = frames();
    const double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    pumpUntil([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(kMeasure));
    const double used = cpuSeconds() - cpu;
    const double seconds = double(wall.elapsed()) / 1000;
    figures.fps = double(frames() - before) / seconds;
    figures.cpuPercent = 100 * used / seconds;
    QTextStream(stderr) << "  " << figures.fps << " fps, " << figures.cpuPercent << " % CPU\n";
}

std::optional<Figures> bare(long long room) {
    QElapsedTimer started;
    started.start();
    JanusSession session(QUrl(qEnvironmentVariable("TLV_JANUS_URL")), token());
    if (ask([&](auto done) { session.open(&session, done); }).error) return std::nullopt;
    const long long handle =
        integerOf(member(ask([&](auto done) { session.attach(&session, done); }).data, "id")).value_or(0);
    const long long feed = studentFeed(session, handle, room);
    BarePipeline media;
    const JanusReply joined = ask([&](auto done) {
        session.message(handle,
                        {{"request", "join"},
                         {"ptype", "subscriber"},
                         {"room", room},
                         {"streams", Json::array({Json{{"feed", feed}}})}},
                        std::nullopt, &session, done);
    });
    if (!joined.jsep) return std::nullopt;
    const QString answer = media.answer(plainText(member(*joined.jsep, "sdp")));
    session.message(handle, {{"request", "start"}}, Json{{"type", "answer"}, {"sdp", toStdString(answer)}},
                    &session, [](const JanusReply&) {});
    pumpUntil([&] { return media.frames > 0; }, 20s);
    if (media.frames == 0) return std::nullopt;
    Figures figures;
    figures.firstFrameMs = double(started.nsecsElapsed()) / 1e6;
    measureWhileReceiving([&] { return media.frames.load(); }, figures);
    session.close();
    return figures;
}

// Where the app draws what it receives: a plain view filling its area (as the first figures of this
// bench were measured), or the stage's picture as the class room shows the student (rounded, with
// its name pill).
enum class Drawn { plainView, stage };

std::optional<Figures> app(long long room, Drawn drawn) {
    MediaDevices devices;
    devices.audioOutput = QStringLiteral("fakesink sync=false");
    devices.iceAddress = QStringLiteral("127.0.0.2");
    QElapsedTimer started;
    started.start();
    JanusRoom joined(devices);
    std::optional<std::optional<QString>> connected;
    joined.connectTo(roomUrl(room), token(), &joined,
                     [&](const std::optional<QString>& error) { connected = error; });
    VideoView plain(VideoView::Fit::cover);
    StagePicture stage;
    QWidget& window = drawn == Drawn::stage ? static_cast<QWidget&>(stage) : plain;
    window.resize(640, 480);
    window.show();
    FrameTrack* track = nullptr;
    pumpUntil(
        [&] {
            const auto remotes = joined.remoteParticipants();
            for (Participant* remote : remotes)
                for (const VideoPublication& publication : remote->videoPublications())
                    if (publication.subscribed && publication.track)
                        track = qobject_cast<FrameTrack*>(publication.track);
            if (track && drawn == Drawn::plainView && plain.track() != track) plain.show(track, false);
            if (track && drawn == Drawn::stage && stage.large()->track() != track)
                stage.show({track, nullptr, false}, QString(), QStringLiteral("Yusuf"), std::nullopt);
            return track && track->framesReceived() > 0;
        },
        20s);
    if (!track) return std::nullopt;
    Figures figures;
    figures.firstFrameMs = double(started.nsecsElapsed()) / 1e6;
    measureWhileReceiving([&] { return track->framesReceived(); }, figures);
    return figures;
}

// A picture that stays: what the drawing figure draws again and again.
class StillTrack : public VideoTrack {
public:
    explicit StillTrack(QImage picture) : _picture(std::move(picture)) {}
    QImage frame() const override { return _picture; }

private:
    QImage _picture;
};

// The rounded view as it was drawn before its corner pieces: the picture under a path clip.
class PathClippedView : public QWidget {
public:
    PathClippedView(QImage picture, qreal radius) : _picture(std::move(picture)), _radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF area(rect());
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(area, _radius, _radius);
        painter.setClipPath(clip);
        const QRectF target = VideoView::placed(_picture.size(), area, VideoView::Fit::contain);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != QSizeF(_picture.size()));
        painter.drawImage(target, _picture);
    }

private:
    QImage _picture;
    qreal _radius;
};

// Microseconds of CPU (every thread's: Qt scales large pictures on several) to draw one picture in
// `view` at the size it has, over kDrawings pictures.
double microsecondsPerDrawing(QWidget& view) {
    QImage out(view.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::darkBlue);
    view.render(&out, QPoint(), QRegion(), {});
    const double start = cpuSeconds();
    for (int i = 0; i < kDrawings; ++i) view.render(&out, QPoint(), QRegion(), {});
    return (cpuSeconds() - start) * 1e6 / kDrawings;
}

struct Drawing {
    double pieces = 0;    // µs, the stage's rounded view (corner pieces when the picture is 1:1)
    double pathClip = 0;  // µs, the same under a path clip
};

// The student's 640×480 picture drawn in the stage's rounded view, at its own size and at the size
// a class room of a 1280-pixel window gives the stage.
std::vector<std::pair<QSize, Drawing>> drawings() {
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    StillTrack track(picture);
    std::vector<std::pair<QSize, Drawing>> out;
    for (const QSize size : {QSize(640, 480), QSize(480, 360)}) {
        VideoView view(VideoView::Fit::contain);
        view.setFrame(metrics::panelRadius);
        view.resize(size);
        view.show(&track, false);
        PathClippedView before(picture, metrics::panelRadius);
        before.resize(size);
        Drawing drawing;
        drawing.pieces = microsecondsPerDrawing(view);
        drawing.pathClip = microsecondsPerDrawing(before);
        out.emplace_back(size, drawing);
    }
    return out;
}

// Microseconds of CPU to show a new picture in `view` as a shown window does: `view` repainted,
// with whatever the window repaints with it (what lies behind the view, what overlaps it).
double microsecondsPerFrame(QWidget& view) {
    view.repaint();
    const double start = cpuSeconds();
    for (int i = 0; i < kDrawings; ++i) view.repaint();
    return (cpuSeconds() - start) * 1e6 / kDrawings;
}

struct FrameCosts {
    double plain = 0;      // µs, a plain view filling its window
    double stage = 0;      // µs, the stage's rounded picture with the student's name pill
    double stageBare = 0;  // µs, the same without the pill
};

// The student's 640×480 picture shown anew in a plain view and in the stage's picture, with and
// without its name pill: what each new picture costs the UI thread in painting.
FrameCosts framesDrawn() {
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    StillTrack track(picture);
    VideoView plain(VideoView::Fit::cover);
    plain.resize(640, 480);
    plain.show(&track, false);
    plain.QWidget::show();
    StagePicture stage;
    stage.resize(640, 480);
    stage.show({&track, nullptr, false}, QString(), QStringLiteral("Yusuf"), std::nullopt);
    stage.QWidget::show();
    QCoreApplication::processEvents();
    const double withPill = microsecondsPerFrame(*stage.large());
    stage.findChild<QWidget*>(QStringLiteral("studentPill"))->hide();
    return {microsecondsPerFrame(plain), withPill, microsecondsPerFrame(*stage.large())};
}

// The camera track `room` receives from the other participant, if any.
FrameTrack* receivedCamera(const JanusRoom& room) {
    for (Participant* remote : room.remoteParticipants())
        for (const VideoPublication& publication : remote->videoPublications())
            if (publication.source == TrackSource::camera && publication.subscribed && publication.track)
                return qobject_cast<FrameTrack*>(publication.track);
    return nullptr;
}

struct Recovery {
    double ms = 0;  // from the network's return to fresh pictures both ways
    int rejoins = 0;
};

// A teacher and a student, each sending their camera, lose the network for kCut: how long after it
// returns pictures flow both ways again.
std::optional<Recovery> cutAndReturn(long long room) {
    auto sending = [](const char* pattern) {
        MediaDevices devices;
        devices.camera = QStringLiteral("videotestsrc is-live=true pattern=%1").arg(QLatin1String(pattern));
        devices.audioOutput = QStringLiteral("fakesink sync=false");
        devices.iceAddress = QStringLiteral("127.0.0.2");
        return devices;
    };
    JanusRoom teacher(sending("red"));
    JanusRoom student(sending("blue"));
    for (JanusRoom* side : {&teacher, &student}) {
        std::optional<QString> failed = QStringLiteral("no answer");
        bool answered = false;
        side->connectTo(roomUrl(room), token(), side, [&](const std::optional<QString>& error) {
            failed = error;
            answered = true;
        });
        pumpUntil([&] { return answered; }, 20s);
        if (failed) return std::nullopt;
        side->setCameraEnabled(true, side, [](const std::optional<QString>&) {});
    }
    auto flowing = [&](const JanusRoom& side) {
        FrameTrack* track = receivedCamera(side);
        return track && track->framesReceived() >= 10;
    };
    pumpUntil([&] { return flowing(teacher) && flowing(student); }, 30s);
    if (!flowing(teacher) || !flowing(student)) return std::nullopt;

    NetworkRule cut(kCutRule, "tlv_bench_cut");
    if (!cut.isOn()) return std::nullopt;
    pumpUntil([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(kCut));
    struct Seen {
        QPointer<FrameTrack> track;
        unsigned long long frames = 0;
    };
    auto seen = [](const JanusRoom& side) {
        FrameTrack* track = receivedCamera(side);
        return Seen{track, track ? track->framesReceived() : 0};
    };
    const Seen teachers = seen(teacher);
    const Seen students = seen(student);
    QElapsedTimer since;
    since.start();
    cut.lift();
    // Fresh pictures: three more on the track there was, or three on a new one.
    auto fresh = [](const JanusRoom& side, const Seen& before) {
        FrameTrack* track = receivedCamera(side);
        if (!track) return false;
        const unsigned long long from = track == before.track.data() ? before.frames : 0;
        return track->framesReceived() >= from + 3;
    };
    pumpUntil([&] { return fresh(teacher, teachers) && fresh(student, students); }, 60s);
    if (!fresh(teacher, teachers) || !fresh(student, students)) return std::nullopt;
    return Recovery{double(since.nsecsElapsed()) / 1e6, teacher.rejoins()};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    gst_init(nullptr, nullptr);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--student")) {
        // The student: sends the camera's 640×480 at 30 fps until killed.
        MediaDevices devices;
        devices.camera = QStringLiteral("videotestsrc is-live=true pattern=ball");
        devices.iceAddress = QStringLiteral("127.0.0.2");
        JanusRoom student(devices);
        student.connectTo(roomUrl(arguments[2].toLongLong()), token(), &student,
                          [&](const std::optional<QString>& error) {
                              if (error) QApplication::exit(1);
                              student.setCameraEnabled(true, &student, [](const std::optional<QString>&) {});
                          });
        return QApplication::exec();
    }
    if (arguments.size() == 2 && arguments[1] == QStringLiteral("--frames")) {
        const FrameCosts costs = framesDrawn();
        QTextStream(stdout) << "a new 640x480 picture shown: plain view " << costs.plain
                            << " us of CPU, stage " << costs.stage << " us, stage without its pill "
                            << costs.stageBare << " us\n";
        return 0;
    }
    if (!qEnvironmentVariableIsSet("TLV_JANUS_URL")) {
        QTextStream(stderr) << "run through tests/support/with_janus.sh (bench/video does)\n";
        return 2;
    }
    const long long room = 7001;
    if (!createRoom(room)) return 1;
    QProcess student;
    student.setProcessChannelMode(QProcess::ForwardedChannels);
    student.start(QApplication::applicationFilePath(), {QStringLiteral("--student"), QString::number(room)});
    student.waitForStarted();

    // bench/video --one bare|plain|stage: only that case, once (for a profiler to watch).
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--one")) {
        const QString which = arguments[2];
        const auto figures = which == QStringLiteral("bare")    ? bare(room)
                             : which == QStringLiteral("plain") ? app(room, Drawn::plainView)
                                                                : app(room, Drawn::stage);
        student.kill();
        student.waitForFinished();
        return figures ? 0 : 1;
    }
    QTextStream out(stdout);
    out << "load average at the start: " << loadAverage() << Qt::endl;
    std::vector<double> bareFirst, appFirst, bareCpu, appCpu, stageCpu;
    for (int run = 0; run < kRuns; ++run) {
        QTextStream(stderr) << "run " << run + 1 << " of " << kRuns << '\n';
        const auto b = bare(room);
        const auto a = app(room, Drawn::plainView);
        const auto s = app(room, Drawn::stage);
        if (!a || !b || !s) {
            QTextStream(stderr) << "no pictures arrived\n";
            student.kill();
            return 1;
        }
        bareFirst.push_back(b->firstFrameMs);
        appFirst.push_back(a->firstFrameMs);
        appFirst.push_back(s->firstFrameMs);
        bareCpu.push_back(b->cpuPercent);
        appCpu.push_back(a->cpuPercent);
        stageCpu.push_back(s->cpuPercent);
    }
    out << QStringLiteral(
               "connect to first picture: app %1 ms, bare pipeline %2 ms: %3x (goal 1.2x or less)\n")
               .arg(median(appFirst), 0, 'f', 0)
               .arg(median(bareFirst), 0, 'f', 0)
               .arg(median(appFirst) / median(bareFirst), 0, 'f', 2);
    for (const auto& [where, cpu] :
         {std::pair{"a plain view", appCpu}, {"the stage's rounded picture", stageCpu}})
        out << QStringLiteral(
                   "CPU receiving 640x480 at 30 fps and drawing it in %1: app %2 %, bare pipeline %3 %: "
                   "%4x (goal 1.2x or less)\n")
                   .arg(QLatin1String(where))
                   .arg(median(cpu), 0, 'f', 1)
                   .arg(median(bareCpu), 0, 'f', 1)
                   .arg(median(cpu) / median(bareCpu), 0, 'f', 2);
    out.flush();

    std::vector<double> bareLossFps, appLossFps;
    {
        NetworkRule loss(kLossRule, "tlv_bench_loss");
        if (!loss.isOn()) {
            QTextStream(stderr) << "the loss rule could not be set (nft)\n";
            student.kill();
            return 1;
        }
        for (int run = 0; run < kLossRuns; ++run) {
            QTextStream(stderr) << "under 5 % loss, run " << run + 1 << " of " << kLossRuns << '\n';
            const auto b = bare(room);
            const auto a = app(room, Drawn::stage);
            bareLossFps.push_back(b ? b->fps : 0);
            appLossFps.push_back(a ? a->fps : 0);
        }
    }
    out << QStringLiteral(
               "pictures under 5 % loss: app %1 fps, bare pipeline %2 fps, of %3 sent: %4x of the "
               "sent (goal 20 fps, 0.67x, or more; bare %5x)\n")
               .arg(median(appLossFps), 0, 'f', 1)
               .arg(median(bareLossFps), 0, 'f', 1)
               .arg(kSentFps, 0, 'f', 0)
               .arg(median(appLossFps) / kSentFps, 0, 'f', 2)
               .arg(median(bareLossFps) / kSentFps, 0, 'f', 2);
    out.flush();
    student.kill();
    student.waitForFinished();

    for (const auto& [size, drawing] : drawings())
        out << QStringLiteral(
                   "drawing one 640x480 picture in the stage's rounded view at %1x%2: the view "
                   "%3 us of CPU, a path clip %4 us: %5x\n")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(drawing.pieces, 0, 'f', 0)
                   .arg(drawing.pathClip, 0, 'f', 0)
                   .arg(drawing.pieces / drawing.pathClip, 0, 'f', 2);
    out.flush();

    const auto recovery = cutAndReturn(room);
    if (!recovery) {
        out << "5 s network cut: pictures did not flow both ways again within 60 s\n";
        return 1;
    }
    out << QStringLiteral(
               "5 s network cut: pictures both ways again %1 ms after the network returned, %2 "
               "rejoin(s): %3x of the 3 s allowed\n")
               .arg(recovery->ms, 0, 'f', 0)
               .arg(recovery->rejoins)
               .arg(recovery->ms / 3000, 0, 'f', 2);
    out << "load average at the end: " << loadAverage() << Qt::endl;
    return 0;
}
