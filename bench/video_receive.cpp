// Receiving the student's video, measured against a bare GStreamer pipeline doing the same work:
// connect → first decoded picture, and the process's CPU while 640×480 at 30 fps arrives (and, for
// the app, is drawn). Runs inside with_janus.sh; the student is a child process of its own, so its
// encoding is counted for neither side. Prints both figures as ratios of the app to the bare
// pipeline.
#include "call/room/frame_track.h"
#include "call/room/janus_room.h"
#include "call/room/janus_session.h"
#include "call/room/room_rules.h"
#include "call/video_stage/video_view.h"

#define GST_USE_UNSTABLE_API
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageAuthenticationCode>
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
constexpr auto kWarmUp = 2s;
constexpr auto kMeasure = 10s;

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
};

// Steady state: the CPU share over kMeasure once pictures flow.
template <typename Frames>
double cpuWhileReceiving(Frames frames) {
    pumpUntil([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(kWarmUp));
    const unsigned long long before = frames();
    const double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    pumpUntil([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(kMeasure));
    const double used = cpuSeconds() - cpu;
    const double seconds = double(wall.elapsed()) / 1000;
    QTextStream(stderr) << "  " << (frames() - before) / seconds << " fps\n";
    return 100 * used / seconds;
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
    figures.cpuPercent = cpuWhileReceiving([&] { return media.frames.load(); });
    session.close();
    return figures;
}

std::optional<Figures> app(long long room) {
    MediaDevices devices;
    devices.audioOutput = QStringLiteral("fakesink sync=false");
    devices.iceAddress = QStringLiteral("127.0.0.2");
    QElapsedTimer started;
    started.start();
    JanusRoom joined(devices);
    std::optional<std::optional<QString>> connected;
    joined.connectTo(roomUrl(room), token(), &joined,
                     [&](const std::optional<QString>& error) { connected = error; });
    VideoView view(VideoView::Fit::cover);
    view.resize(640, 480);
    view.QWidget::show();
    FrameTrack* track = nullptr;
    pumpUntil(
        [&] {
            const auto remotes = joined.remoteParticipants();
            for (Participant* remote : remotes)
                for (const VideoPublication& publication : remote->videoPublications())
                    if (publication.subscribed && publication.track)
                        track = qobject_cast<FrameTrack*>(publication.track);
            if (track && view.track() != track) view.show(track, false);
            return track && track->framesReceived() > 0;
        },
        20s);
    if (!track) return std::nullopt;
    Figures figures;
    figures.firstFrameMs = double(started.nsecsElapsed()) / 1e6;
    figures.cpuPercent = cpuWhileReceiving([&] { return track->framesReceived(); });
    return figures;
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

    std::vector<double> bareFirst, appFirst, bareCpu, appCpu;
    for (int run = 0; run < kRuns; ++run) {
        QTextStream(stderr) << "run " << run + 1 << " of " << kRuns << '\n';
        const auto b = bare(room);
        const auto a = app(room);
        if (!a || !b) {
            QTextStream(stderr) << "no pictures arrived\n";
            student.kill();
            return 1;
        }
        bareFirst.push_back(b->firstFrameMs);
        appFirst.push_back(a->firstFrameMs);
        bareCpu.push_back(b->cpuPercent);
        appCpu.push_back(a->cpuPercent);
    }
    student.kill();
    student.waitForFinished();
    QTextStream out(stdout);
    out << QStringLiteral("connect to first picture: app %1 ms, bare pipeline %2 ms: %3x\n")
               .arg(median(appFirst), 0, 'f', 0)
               .arg(median(bareFirst), 0, 'f', 0)
               .arg(median(appFirst) / median(bareFirst), 0, 'f', 2);
    out << QStringLiteral("CPU receiving 640x480 at 30 fps: app %1 %, bare pipeline %2 %: %3x\n")
               .arg(median(appCpu), 0, 'f', 1)
               .arg(median(bareCpu), 0, 'f', 1)
               .arg(median(appCpu) / median(bareCpu), 0, 'f', 2);
    return 0;
}
