// The bridge's pure parts: the broker URL, the settings file, and commands the broker
// tests do not send (the scene by its Chinese name or number, a dimmer switched on,
// the machine settings' volume limit).
#include "mqtt/CommandTopics.h"
#include "mqtt/MqttSettings.h"
#include "smarthome/StepText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quilo;

TEST(MqttSettings, BrokerUrls) {
    const struct {
        const char* url;
        bool ok;
        const char* host;
        int port;
        bool tls;
    } cases[] = {
        {"mqtt://127.0.0.1:1884", true, "127.0.0.1", 1884, false},
        {"mqtts://broker.lan", true, "broker.lan", 8883, true},
        {"mqtt://broker.lan", true, "broker.lan", 1883, false},
        {"http://broker.lan:1883", false, "", 0, false},
        {"mqtt://:1883", false, "", 0, false},
        {"mqtt://user:secret@broker.lan", false, "", 0,
         false}, // passwords belong in the settings file
        {"mqtt://broker.lan:99999", false, "", 0, false},
        {"mqtt://broker.lan/topic", false, "", 0, false},
        {"broker.lan:1883", false, "", 0, false},
    };
    MqttSettings tls;
    ASSERT_TRUE(tls.setBrokerUrl("mqtts://10.1.2.3:8884"));
    EXPECT_EQ(tls.brokerUrl(), "mqtts://10.1.2.3:8884");
    for (const auto& c : cases) {
        MqttSettings s;
        const MqttSettings before = s;
        EXPECT_EQ(s.setBrokerUrl(QString::fromLatin1(c.url)), c.ok) << c.url;
        if (c.ok) {
            EXPECT_EQ(s.host, QString::fromLatin1(c.host)) << c.url;
            EXPECT_EQ(s.port, c.port) << c.url;
            EXPECT_EQ(s.tls, c.tls) << c.url;
        } else {
            EXPECT_EQ(s, before) << c.url;
        }
    }
}

TEST(MqttSettings, KeptInAFileOnlyTheUserReadsAndUnusableFilesGiveTheDefaults) {
    QTemporaryDir dir;
    const MqttSettingsStore store(dir.filePath("quilo/mqtt.json"));
    MqttSettings s = store.load();
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.baseTopic, "quilo");
    EXPECT_EQ(s.discoveryPrefix, "homeassistant");
    EXPECT_EQ(s.shortId.size(), 6);
    s.enabled = true;
    s.user = "home";
    s.password = "s3cret";
    ASSERT_TRUE(store.save(s));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(store.path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(store.load(), s);

    for (const QByteArray& bad : {QByteArray("not json"), QByteArray("[1,2]"),
                                  QByteArray(R"({"port":"x","enabled":"yes","shortId":"../"})")}) {
        QFile f(store.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        const MqttSettings read = store.load();
        EXPECT_FALSE(read.enabled) << bad.toStdString();
        EXPECT_EQ(read.port, 1883) << bad.toStdString();
        EXPECT_EQ(topicSafe(read.shortId), read.shortId) << bad.toStdString();
    }
}

TEST(MqttCommands, ScenesModesDimmersAndTheVolumeLimit) {
    DeviceImage image;
    image.resetToDefaults();
    image.machine.applied[machine::kMaxMicVolume] = 80;
    const BridgeNames names{"quilo", "homeassistant", "dev"};
    const std::vector<BridgePlug> plugs{{2, false, "Lamp", 0}, {3, true, "Dimmer", 0}};
    const auto parse = [&](const char* what, const QByteArray& payload) {
        return parseCommand(names, QStringLiteral("quilo/dev/%1/set").arg(what), payload, image,
                            plugs)
            .command;
    };
    using Kind = BridgeCommand::Kind;
    const auto expect = [&](const char* what, const QByteArray& payload, Kind kind, int value) {
        const auto c = parse(what, payload);
        ASSERT_TRUE(c.has_value()) << what << " " << payload.toStdString();
        EXPECT_EQ(c->kind, kind) << what << " " << payload.toStdString();
        EXPECT_EQ(c->value, value) << what << " " << payload.toStdString();
    };
    expect("scene", QByteArray::fromStdString(sceneName(1, 0)), Kind::Scene, 1);
    expect("scene", "movie", Kind::Scene, 1);
    expect("scene", "5", Kind::Scene, 5);
    expect("mode", "m4", Kind::Mode, 3);
    expect("plug/3", "ON", Kind::Plug, 99);
    expect("plug/2", "ON", Kind::Plug, 255);
    expect("plug/3", "120", Kind::Plug, 99);
    expect("micVolume", "95", Kind::Field, 80); // the machine settings' maximum
    expect("musicPitch", "-9", Kind::Field, -5);
    EXPECT_FALSE(parse("plug/2", "40")) << "a switch takes no level";
    EXPECT_FALSE(parse("scene", "-1"));
    EXPECT_FALSE(parseCommand(names, "quilo/other/micVolume/set", "5", image, plugs).command)
        << "another device's topic";
}
