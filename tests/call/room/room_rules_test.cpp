#include "call/room/room_rules.h"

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

TEST(RoomRules, RejoinPausesGrowThenStay) {
    EXPECT_EQ(rejoinDelay(1), 1s);
    EXPECT_EQ(rejoinDelay(2), 2s);
    EXPECT_EQ(rejoinDelay(3), 4s);
    EXPECT_EQ(rejoinDelay(4), 8s);
    EXPECT_EQ(rejoinDelay(5), 10s);
    EXPECT_EQ(rejoinDelay(500), 10s);
}

}  // namespace
}  // namespace tlv::call::room_rules
