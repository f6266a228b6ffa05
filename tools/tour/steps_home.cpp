// Tour steps of the home window.
#include "tour/tour.h"

using tour::Shot;

QV_TOUR_STEP(110, "home-empty", "the home window at first start, no recent projects")
{
    QWidget* home = tour.window(0);
    if (!home)
        co_return Shot::fail(QStringLiteral("no home window"));
    co_await tour.settle(300);
    co_return Shot::of(home);
}
