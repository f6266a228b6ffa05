// The count of drawn images itself: on a screen of ratio 1.5 and one of 2, a picture of too few
// pixels is seen as enlarged however it is drawn (a label, which enlarges it itself before it
// paints it, a button's icon, a widget that paints it), and a picture of the screen's pixels is not.
#include "drawn_images.h"
#include "screen_fixture.h"
#include "support/async_wait.h"
#include "ui/shared/widgets/asset_image.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using namespace qvtest;

const QString kImage = QStringLiteral("assets/images/icon_delete_small.png");

class PaintsPicture : public QWidget {
public:
    QPixmap picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(QPointF(0, 0), picture);
    }
};

TEST(DrawnImages, APictureOfTooFewPixelsIsSeenHoweverItIsDrawn)
{
    for (const char* screenName : {"s1600x900@1.5", "s1600x900@2"}) {
        QScreen* screen = screenNamed(QString::fromLatin1(screenName));
        ASSERT_TRUE(screen);
        const qreal ratio = screen->devicePixelRatio();
        for (const qreal pictureRatio : {1.0, ratio}) {
            SCOPED_TRACE(std::string(screenName) + ", a picture of ratio " + std::to_string(pictureRatio));
            const QPixmap picture = ui::assetPixmap(kImage, QSize(16, 16), pictureRatio);
            QWidget window;
            window.setGeometry(QRect(screen->geometry().topLeft() + QPoint(20, 20), QSize(200, 60)));
            auto* label = new QLabel(&window);
            label->setObjectName(QStringLiteral("label"));
            label->setPixmap(picture);
            label->setGeometry(0, 0, 16, 16);
            auto* scaled = new QLabel(&window);
            scaled->setObjectName(QStringLiteral("scaledLabel"));
            scaled->setScaledContents(true);
            scaled->setPixmap(picture);
            scaled->setGeometry(20, 0, 16, 16);
            auto* button = new QPushButton(&window);
            button->setObjectName(QStringLiteral("button"));
            button->setIconSize(QSize(16, 16));
            button->setIcon(QIcon(picture));
            button->setGeometry(40, 0, 40, 30);
            auto* painter = new PaintsPicture;
            painter->setParent(&window);
            painter->setObjectName(QStringLiteral("painter"));
            painter->picture = picture;
            painter->setGeometry(90, 0, 16, 16);
            window.show();
            ASSERT_TRUE(waitUntil([&] { return window.isVisible() && window.devicePixelRatioF() == ratio; }));

            QStringList enlarged;
            for (const QString& line : enlargedImages(&window))
                enlarged << line.section(QLatin1Char(' '), 0, 0);
            enlarged.sort();
            EXPECT_EQ(enlarged.join(QLatin1Char(' ')).toStdString(),
                      pictureRatio < ratio ? "button label painter scaledLabel" : "");
            // Each draws its picture, so nothing escapes the count.
            QStringList drew;
            for (const DrawnImage& image : drawnImages(&window, ratio))
                drew << image.widget.section(QLatin1Char(' '), 0, 0);
            for (const char* name : {"label", "scaledLabel", "button", "painter"})
                EXPECT_TRUE(drew.contains(QString::fromLatin1(name))) << name;
        }
    }
}

} // namespace
