#pragma once
// What the benches of the real application share: a folder of the run's own for the application's
// files and preferences, and the projects they open.
#include "core/model/project.h"

#include <QString>

class QTemporaryDir;

namespace platform {
class MultiWindowService;
}
namespace ui {
class AppWindow;
}

namespace qvbench {

// Points the application's home, configuration, data and cache folders into `sandbox`; false when
// the folder cannot be had.
bool useSandbox(QTemporaryDir& sandbox);

// How the elements of a page lie: apart, as on a panel, where an edit repaints the element and its
// frame on any page alike, not neighbours that happen to lie under it; or crowded, overlapping in
// rows of 60, as many as the page can hold and more.
enum class Layout { apart, crowded };

// Pages of elements of every kind on a grid, and hosts of devices of commands.
model::Project makeProject(const QString& name, int pages, int perPage, int hosts, int devices, int commands,
                           Layout layout = Layout::apart);

// Resident memory of this process in MiB.
double residentMiB();

// The application as it starts for a user, inside this process (its QApplication made first):
// its name, windows that close without ending it, numbers read as C reads them, the console
// quiet; then its home window, or null when that does not stand.
ui::AppWindow* startApplication(platform::MultiWindowService& windows, bool quiet = true);

} // namespace qvbench
