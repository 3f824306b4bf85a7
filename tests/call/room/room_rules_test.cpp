#include "call/room/room_rules.h"

#include "qt_printers.h"

#include <vector>

#include <gtest/gtest.h>

namespace tlv::call::room_rules {
namespace {

using namespace std::chrono_literals;

TEST(RoomRules, RoomUrls) {
    const struct {
        const char* url;
        const char* server;  // nullptr: refused
        long long room;
    } cases[] = {
        {"wss://rooms.example/janus?room=8812", "wss://rooms.example/janus", 8812},
        {"ws://127.0.0.1:8188/?room=1&x=2", "ws://127.0.0.1:8188/?x=2", 1},
        {"wss://rooms.example/janus", nullptr, 0},
        {"wss://rooms.example/janus?room=0", nullptr, 0},
        {"wss://rooms.example/janus?room=-4", nullptr, 0},
        {"wss://rooms.example/janus?room=+4", nullptr, 0},
        {"wss://rooms.example/janus?room=4x", nullptr, 0},
        {"https://rooms.example/janus?room=4", nullptr, 0},
        // Unencrypted only on this computer (the demo and tests).
        {"ws://rooms.example/janus?room=4", nullptr, 0},
        {"ws://10.0.0.5:8188/?room=4", nullptr, 0},
        {"ws://[::1]:8188/?room=2", "ws://[::1]:8188/", 2},
        {"ws://127.0.0.2:8188/?room=3", "ws://127.0.0.2:8188/", 3},
        {"ws://janus.localhost:8188/?room=3", "ws://janus.localhost:8188/", 3},
        // A private room's pin is taken out of the address.
        {"wss://rooms.example/janus?room=8812&pin=5f1e", "wss://rooms.example/janus", 8812},
        {"not a url", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const auto& c : cases) {
        const auto address = parseRoomUrl(QString::fromUtf8(c.url));
        if (!c.server) {
            EXPECT_FALSE(address) << c.url;
            continue;
        }
        ASSERT_TRUE(address) << c.url;
        EXPECT_EQ(address->server.toString().toStdString(), c.server);
        EXPECT_EQ(address->room, c.room);
    }
    EXPECT_EQ(parseRoomUrl(QStringLiteral("wss://r.example/j?room=4&pin=a%20b"))->pin, QStringLiteral("a b"));
    EXPECT_EQ(parseRoomUrl(QStringLiteral("wss://r.example/j?room=4"))->pin, QString());
}

TEST(RoomRules, DisplaysNameTheParticipantAndWhatItSends) {
    for (const FeedKind kind :
         {FeedKind::presence, FeedKind::microphone, FeedKind::camera, FeedKind::screenShare}) {
        const auto back = parseDisplay(displayOf({QStringLiteral("a-b"), kind}));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->identity, QStringLiteral("a-b"));
        EXPECT_EQ(back->kind, kind);
    }
    EXPECT_EQ(displayOf({QStringLiteral("x"), FeedKind::screenShare}),
              QStringLiteral(R"({"identity":"x","kind":"screen_share"})"));
    for (const char* other :
         {"teacher", "", "{}", R"({"identity":"x"})", R"({"identity":"","kind":"camera"})",
          R"({"identity":"x","kind":"radio"})", R"({"identity":7,"kind":"camera"})", "[1]"})
        EXPECT_FALSE(parseDisplay(QString::fromUtf8(other))) << other;
}

TEST(RoomRules, QualityFromRoundTripAndLoss) {
    const struct {
        std::optional<double> rtt;
        std::optional<double> lost;
        ConnectionQuality quality;
    } cases[] = {
        {std::nullopt, std::nullopt, ConnectionQuality::unknown},
        {0.02, 0.0, ConnectionQuality::excellent},
        {0.15, 0.009, ConnectionQuality::excellent},
        {std::nullopt, 0.0, ConnectionQuality::excellent},
        {0.16, 0.0, ConnectionQuality::good},
        {0.05, 0.01, ConnectionQuality::good},
        {0.4, 0.049, ConnectionQuality::good},
        {0.41, 0.0, ConnectionQuality::poor},
        {0.05, 0.05, ConnectionQuality::poor},
        {0.05, 0.5, ConnectionQuality::lost},
        {std::nullopt, 1.0, ConnectionQuality::lost},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qualityOf(c.rtt, c.lost), c.quality) << c.rtt.value_or(-1) << " " << c.lost.value_or(-1);
}

TEST(RoomRules, TheSendRateGoesDownFastAndUpSlowly) {
    const SendBounds camera{kLowestVideoRate, kCameraRate, kCameraPicture};
    const std::nullopt_t unknown = std::nullopt;
    const struct {
        int current;
        LinkLook look;  // lost, round trip, shortest round trip
        int next;
    } cases[] = {
        // Nothing known yet: held.
        {800'000, {unknown, unknown, unknown}, 800'000},
        // A clean link grows by 8 % a look, up to the top rate.
        {300'000, {0.0, 0.05, 0.05}, 324'000},
        {300'000, {unknown, 0.05, unknown}, 324'000},
        {300'000, {0.0, unknown, unknown}, 324'000},
        {300'000, {0.019, 0.149, 0.05}, 324'000},
        {790'000, {0.0, 0.05, 0.05}, 800'000},
        // A long round trip that stays so is no queue.
        {300'000, {0.0, 0.9, 0.8}, 324'000},
        {300'000, {0.0, 0.6, unknown}, 324'000},
        // Some loss, or packets starting to queue: held.
        {300'000, {0.02, 0.05, 0.05}, 300'000},
        {300'000, {0.10, 0.05, 0.05}, 300'000},
        {300'000, {0.0, 0.16, 0.05}, 300'000},
        {300'000, {0.0, 0.25, 0.05}, 300'000},
        // More loss: down by half the fraction lost, at once.
        {800'000, {0.2, 0.05, 0.05}, 720'000},
        {800'000, {0.6, 0.05, 0.05}, 560'000},
        {800'000, {1.0, unknown, unknown}, 400'000},
        // Packets queueing on the way: down by 15 %.
        {800'000, {0.0, 0.26, 0.05}, 680'000},
        {800'000, {0.05, 2.0, 0.8}, 680'000},
        // Within the bounds, whatever comes.
        {110'000, {0.9, 0.05, 0.05}, 100'000},
        {50'000, {0.0, 0.05, 0.05}, 100'000},
        {5'000'000, {0.05, 0.05, 0.05}, 800'000},
        {800'000, {-1.0, 0.05, 0.05}, 800'000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextSendRate(c.current, c.look, camera), c.next)
            << c.current << " " << c.look.lostFraction.value_or(-1) << " " << c.look.roundTrip.value_or(-1)
            << " " << c.look.shortestRoundTrip.value_or(-1);

    // Under heavy loss the camera is at its lowest rate within a few seconds; back on a clean link
    // the top rate takes some 30 looks.
    int rate = kCameraRate;
    int looks = 0;
    for (; rate > kLowestVideoRate; ++looks) rate = nextSendRate(rate, {0.6, 0.1, 0.05}, camera);
    EXPECT_LE(looks, 8);
    for (looks = 0; rate < kCameraRate; ++looks) rate = nextSendRate(rate, {0.0, 0.05, 0.05}, camera);
    EXPECT_GE(looks, 20);
    EXPECT_LE(looks, 30);
}

TEST(RoomRules, ThePictureSizeFollowsTheRate) {
    const SendBounds camera{kLowestVideoRate, kCameraRate, kCameraPicture};
    const SendBounds screen{kLowestVideoRate, 2'500'000, QSize(1920, 1080)};
    const QSize full(640, 480), threeQuarters(480, 360), half(320, 240);
    const struct {
        SendBounds bounds;
        int rate;
        QSize current;
        QSize next;
    } cases[] = {
        {camera, 800'000, full, full},
        {camera, 400'000, full, full},
        {camera, 399'999, full, threeQuarters},
        {camera, 200'000, full, threeQuarters},
        {camera, 199'999, full, half},
        {camera, 100'000, threeQuarters, half},
        // Back up only a fifth past the threshold, one step or more at once.
        {camera, 479'000, threeQuarters, threeQuarters},
        {camera, 481'000, threeQuarters, full},
        {camera, 239'000, half, half},
        {camera, 241'000, half, threeQuarters},
        {camera, 800'000, half, full},
        {camera, 450'000, half, threeQuarters},
        // The screen's steps; even sides.
        {screen, 2'500'000, QSize(1920, 1080), QSize(1920, 1080)},
        {screen, 1'000'000, QSize(1920, 1080), QSize(1440, 810)},
        {screen, 300'000, QSize(1920, 1080), QSize(960, 540)},
        {SendBounds{kLowestVideoRate, 800'000, QSize(350, 250)}, 300'000, QSize(350, 250), QSize(262, 188)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureSizeFor(c.rate, c.current, c.bounds), c.next)
            << c.rate << " " << c.current.width() << "x" << c.current.height();
}

TEST(RoomRules, OpusCorrectsTheLossMeasured) {
    const struct {
        double lost;
        int percentage;
    } cases[] = {{0.0, 0}, {0.001, 1}, {0.05, 5}, {0.051, 6}, {0.25, 25}, {0.6, 25}, {-0.2, 0}};
    for (const auto& c : cases) EXPECT_EQ(correctedLossPercentage(c.lost), c.percentage) << c.lost;
}

TEST(RoomRules, RejoinPausesGrowThenStay) {
    EXPECT_EQ(rejoinDelay(1), 1s);
    EXPECT_EQ(rejoinDelay(2), 2s);
    EXPECT_EQ(rejoinDelay(3), 4s);
    EXPECT_EQ(rejoinDelay(4), 8s);
    EXPECT_EQ(rejoinDelay(5), 10s);
    EXPECT_EQ(rejoinDelay(500), 10s);
}

TEST(RoomRules, RejoinDelaysAreSpreadByAFifthEitherWay) {
    const struct {
        int attempt;
        double spread;
        std::chrono::milliseconds delay;
    } cases[] = {
        {1, 0.0, 800ms},  {1, 0.5, 1000ms},  {1, 1.0, 1200ms},  {3, 0.25, 3600ms},
        {5, 0.0, 8000ms}, {9, 1.0, 12000ms}, {2, -3.0, 1600ms}, {2, 7.0, 2400ms},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rejoinDelay(c.attempt, c.spread), c.delay) << c.attempt << " " << c.spread;
}

TEST(RoomRules, RefusalsAreTheAnswersThatTryingAgainCannotChange) {
    for (const int code : {403, 405, 426, 433}) EXPECT_TRUE(isRefusal(code)) << code;
    // Unknown handles, missing feeds, timeouts, transport errors: another attempt can succeed.
    for (const int code : {0, 458, 428, 490, 500, 436, 404}) EXPECT_FALSE(isRefusal(code)) << code;
}

TEST(RoomRules, AMissingRoomIsGivenTimeToBeMadeAgain) {
    const struct {
        int code;
        int missingInARow;
        bool ends;
    } cases[] = {
        {403, 0, true}, {433, 0, true}, {426, 1, false}, {426, 3, false},
        {426, 4, true}, {426, 9, true}, {0, 0, false},   {458, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(endsRejoining(c.code, c.missingInARow), c.ends) << c.code << " " << c.missingInARow;
}

TEST(RoomRules, KeyFramesDeclareTheirPictureSize) {
    const struct {
        std::vector<unsigned char> bytes;
        std::optional<QSize> size;
    } cases[] = {
        // 640 × 480: 0x0280, 0x01e0.
        {{0x50, 0x42, 0x00, 0x9d, 0x01, 0x2a, 0x80, 0x02, 0xe0, 0x01}, QSize(640, 480)},
        // The scaling bits are not part of the size.
        {{0x50, 0x42, 0x00, 0x9d, 0x01, 0x2a, 0x80, 0x42, 0xe0, 0x81}, QSize(640, 480)},
        {{0x10, 0x02, 0x00, 0x9d, 0x01, 0x2a, 0xff, 0x3f, 0xff, 0x3f, 0x00}, QSize(16383, 16383)},
        // An inter frame carries no size; nor does a broken start code or a short frame.
        {{0x51, 0x42, 0x00, 0x9d, 0x01, 0x2a, 0x80, 0x02, 0xe0, 0x01}, std::nullopt},
        {{0x50, 0x42, 0x00, 0x9d, 0x01, 0x2b, 0x80, 0x02, 0xe0, 0x01}, std::nullopt},
        {{0x50, 0x42, 0x00, 0x9d, 0x01, 0x2a, 0x80, 0x02, 0xe0}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(vp8KeyFrameSize(c.bytes.data(), c.bytes.size()), c.size);
}

TEST(RoomRules, PicturesUpToFourKAreDecoded) {
    const struct {
        QSize size;
        bool decoded;
    } cases[] = {
        {{640, 480}, true},    {{1920, 1080}, true},    {{3840, 2160}, true}, {{3841, 2160}, false},
        {{3840, 2161}, false}, {{16383, 16383}, false}, {{0, 480}, false},    {{640, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDecodable(c.size), c.decoded) << c.size.width() << "x" << c.size.height();
}

TEST(RoomRules, IceServers) {
    const struct {
        const char* record;  // the "ice_servers" value
        const char* stun;
        std::vector<const char*> turn;
    } cases[] = {
        {"null", "", {}},
        {"[]", "", {}},
        {R"({"urls":"stun:stun.example"})", "", {}},
        {R"([{"urls":"stun:stun.example"}])", "stun://stun.example:3478", {}},
        {R"([{"urls":["stun:10.0.0.1:19302","stun:second.example"]}])", "stun://10.0.0.1:19302", {}},
        {R"([{"urls":"turn:turn.example","username":"u","credential":"p"}])",
         "",
         {"turn://u:p@turn.example:3478"}},
        {R"([{"urls":["turn:turn.example:80?transport=tcp","turns:turn.example:443?transport=tcp",
                       "turns:turn.example"],"username":"ab c","credential":"p@ss:/%?"}])",
         "",
         {"turn://ab%20c:p%40ss%3A%2F%25%3F@turn.example:80?transport=tcp",
          "turns://ab%20c:p%40ss%3A%2F%25%3F@turn.example:443?transport=tcp",
          "turns://ab%20c:p%40ss%3A%2F%25%3F@turn.example:5349"}},
        {R"([{"urls":"TURN:[2001:db8::1]:3479?transport=UDP","username":"u","credential":"p"}])",
         "",
         {"turn://u:p@[2001:db8::1]:3479?transport=udp"}},
        // Without a user and password, over DTLS, with other parameters or schemes: left out.
        {R"([{"urls":"turn:turn.example"},{"urls":"turn:turn.example","username":"u"},
             {"urls":"turns:t.example?transport=udp","username":"u","credential":"p"},
             {"urls":"turn:t.example?transport=sctp","username":"u","credential":"p"},
             {"urls":"https://t.example","username":"u","credential":"p"},
             {"urls":"stuns:t.example"},{"urls":"stun:t.example?transport=udp"}])",
         "",
         {}},
        // Malformed hosts and ports.
        {R"([{"urls":["stun:","stun::3478","stun:a.example:0","stun:a.example:65536","stun:a.example:+1",
                      "stun:a b","stun:a@b","stun:[zz::1]","stun:a.example:34x"]}])",
         "",
         {}},
        // Entries of the wrong shape are skipped, the good ones kept; duplicates once.
        {R"([1,"stun:x",{"urls":5},{"urls":[7,"stun:ok.example"]},
             {"urls":"turn:t.example","username":"u","credential":"p"},
             {"urls":"turn:t.example","username":"u","credential":"p"}])",
         "stun://ok.example:3478",
         {"turn://u:p@t.example:3478"}},
    };
    for (const auto& c : cases) {
        const auto record = parseJson(c.record);
        ASSERT_TRUE(record) << c.record;
        const IceServers servers = iceServersOf(*record);
        EXPECT_EQ(servers.stunServer, QString::fromUtf8(c.stun)) << c.record;
        QStringList turn;
        for (const char* t : c.turn) turn.append(QString::fromUtf8(t));
        EXPECT_EQ(servers.turnServers, turn) << c.record;
    }
}

TEST(RoomRules, IceServersAreBounded) {
    Json many = Json::array();
    for (int i = 0; i < 1000; ++i)
        many.push_back(
            {{"urls", "turn:t" + std::to_string(i) + ".example"}, {"username", "u"}, {"credential", "p"}});
    EXPECT_EQ(iceServersOf(many).turnServers.size(), qsizetype(kMaxTurnServers));
    // Past the urls looked at, even a good one is not reached.
    Json late = Json::array();
    for (int i = 0; i < kMaxIceUrls; ++i) late.push_back({{"urls", "ftp:x"}});
    late.push_back({{"urls", "stun:late.example"}});
    EXPECT_TRUE(iceServersOf(late).stunServer.isEmpty());
}

// Where the offer leaves the roles open, our answer waits for the room service's handshake.
TEST(RoomRules, OurAnswerTakesTheDtlsServersRoleWhereTheOfferLeavesItOpen) {
    const char* audio = "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\n";
    const char* video = "m=video 9 UDP/TLS/RTP/SAVPF 96\r\n";
    struct Case {
        std::string offer;
        std::string answer;
        std::string expected;
    } cases[] = {
        {std::string(audio) + "a=setup:actpass\r\n", std::string(audio) + "a=setup:active\r\na=mid:0\r\n",
         std::string(audio) + "a=setup:passive\r\na=mid:0\r\n"},
        // Every section, with either line ending.
        {std::string(audio) + "a=setup:actpass\r\n" + video + "a=setup:actpass\r\n",
         std::string(audio) + "a=setup:active\n" + video + "a=setup:active\r\n",
         std::string(audio) + "a=setup:passive\n" + video + "a=setup:passive\r\n"},
        // An offer that chose its role, or says nothing, is answered as webrtcbin answered it.
        {std::string(audio) + "a=setup:passive\r\n", std::string(audio) + "a=setup:active\r\n",
         std::string(audio) + "a=setup:active\r\n"},
        {std::string(audio) + "a=setup:actpass\r\n" + video + "a=setup:active\r\n",
         std::string(audio) + "a=setup:active\r\n" + video + "a=setup:passive\r\n",
         std::string(audio) + "a=setup:active\r\n" + video + "a=setup:passive\r\n"},
        {audio, std::string(audio) + "a=setup:active\r\n", std::string(audio) + "a=setup:active\r\n"},
        // Only whole setup lines change.
        {std::string(audio) + "a=setup:actpass\r\n",
         std::string(audio) + "a=setup:activex\r\nx=a=setup:active\r\n",
         std::string(audio) + "a=setup:activex\r\nx=a=setup:active\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answerAsDtlsServer(QString::fromStdString(c.offer), QString::fromStdString(c.answer)),
                  QString::fromStdString(c.expected))
            << c.offer << " / " << c.answer;
    }
}

}  // namespace
}  // namespace tlv::call::room_rules
