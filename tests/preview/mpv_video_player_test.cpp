#include "ui/pages/preview/video/mpv_video_player.h"
#include "support/async_wait.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A YUV4MPEG2 file: raw 4:2:0 frames behind a one-line header, which any demuxer reads without a
// codec. Every frame is one colour (BT.601, limited range).
QString writeY4m(const QString& path, int frames, int fps, int y, int u, int v)
{
    const int w = 64, h = 48;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QStringLiteral("YUV4MPEG2 W%1 H%2 F%3:1 Ip A1:1 C420jpeg\n").arg(w).arg(h).arg(fps).toLatin1());
    for (int i = 0; i < frames; ++i) {
        f.write("FRAME\n");
        f.write(QByteArray(w * h, char(y)));
        f.write(QByteArray(w * h / 4, char(u)));
        f.write(QByteArray(w * h / 4, char(v)));
    }
    return path;
}

bool near(int a, int b) { return std::abs(a - b) <= 40; }

} // namespace

TEST(MpvVideoPlayer, PlaysPausesLoopsAndLetsGo)
{
    QTemporaryDir dir;
    // Red, 6 frames at 10 fps: 0.6 s, so a loop comes round quickly.
    const QString video = writeY4m(dir.filePath(QStringLiteral("red.y4m")), 6, 10, 81, 90, 240);
    ASSERT_FALSE(video.isEmpty());

    ui::MpvVideoPlayer player({.audio = false});
    int frames = 0;
    QObject::connect(&player, &ui::VideoPlayer::frameReady, [&] { ++frames; });
    player.setFrameSize(QSize(80, 40)); // wider than the picture: black bars left and right
    player.open(video, true);
    ASSERT_TRUE(qvtest::waitUntil([&] { return frames > 0; }, 5000)) << "no frame from libmpv";
    const QImage frame = player.lastFrame();
    ASSERT_EQ(frame.size(), QSize(80, 40));
    const QColor centre = frame.pixelColor(40, 20);
    EXPECT_TRUE(near(centre.red(), 255) && near(centre.green(), 0) && near(centre.blue(), 0)) << centre.name().toStdString();
    const QColor edge = frame.pixelColor(1, 20);
    EXPECT_TRUE(near(edge.red(), 0) && near(edge.green(), 0) && near(edge.blue(), 0)) << edge.name().toStdString();

    // Looping: the file starts again after its end, and playing goes on.
    ASSERT_TRUE(qvtest::waitUntil([&] { return player.fileStarts() >= 2; }, 4000));
    EXPECT_TRUE(player.isPlaying());

    // Paused, the position stands still.
    ASSERT_TRUE(qvtest::waitUntil([&] { return player.position() > 0.1; }, 3000));
    player.setPlaying(false);
    qvtest::waitUntil([] { return false; }, 150);
    const double pausedAt = player.position();
    const int framesPaused = frames;
    qvtest::waitUntil([] { return false; }, 400);
    EXPECT_NEAR(player.position(), pausedAt, 0.02);
    EXPECT_LE(frames - framesPaused, 1);
    // And moves on again.
    player.setPlaying(true);
    EXPECT_TRUE(qvtest::waitUntil([&] { return std::abs(player.position() - pausedAt) > 0.1; }, 3000));

    // Released: nothing more is reported, and a late open does nothing.
    player.release();
    const int framesAtRelease = frames;
    player.open(video, true);
    qvtest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(frames, framesAtRelease);
    EXPECT_TRUE(player.isReleased());
}

TEST(MpvVideoPlayer, AFileThatCannotBePlayedReportsNothingAndStops)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("junk.mp4")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(2048, '\x17'));
    junk.close();
    ui::MpvVideoPlayer player({.audio = false});
    int frames = 0;
    QObject::connect(&player, &ui::VideoPlayer::frameReady, [&] { ++frames; });
    player.open(junk.fileName(), true);
    player.open(dir.filePath(QStringLiteral("missing.mp4")), true);
    qvtest::waitUntil([] { return false; }, 400);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(player.fileStarts(), 0);
}
