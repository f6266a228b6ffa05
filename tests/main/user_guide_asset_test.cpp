// The guide the Setting menu opens is the PDF that the build makes from docs/user-guide.
#include "ui/pages/main/asset_utils_mixin.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(UserGuideAsset, ShipsAsAPdfSmallEnoughToSendAlong)
{
    QFile asset(QStringLiteral(":/") + ui::AssetUtilsMixin::kUserGuideAsset);
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    const QByteArray pdf = asset.readAll();
    EXPECT_TRUE(ui::AssetUtilsMixin::looksLikePdf(pdf));
    // Refreshed pictures must not make the guide heavy: it stays under 5 MB.
    EXPECT_LT(pdf.size(), 5 * 1024 * 1024);
    // Both languages' parts and their sections, each with a picture, make a guide of many pages.
    EXPECT_GT(pdf.count(QByteArray("/Type /Page")) - pdf.count(QByteArray("/Type /Pages")), 30);
}

} // namespace
