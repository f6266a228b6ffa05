#pragma once
// The screens a window test's offscreen platform shows. Without a declaration a test binary has
// one 1600 x 900 screen at pixel ratio 1, on which every window's design frame fits; a binary
// that tries windows on other screens declares them with a static DeclareOffscreenScreens, which
// the test entry point reads before it makes the application object.
#include <QRect>
#include <QString>
#include <vector>

namespace qvtest {

struct OffscreenScreen {
    QString name;
    QRect geometry; // logical pixels, the screens side by side
    double pixelRatio = 1.0;
};

struct DeclareOffscreenScreens {
    explicit DeclareOffscreenScreens(std::vector<OffscreenScreen> screens);
};

} // namespace qvtest
