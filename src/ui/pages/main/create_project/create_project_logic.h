#pragma once
#include "core/framework/base_logic.h"
#include "ui/pages/main/create_project/create_project_model.h"
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

namespace ui {

// The create-project window's logic: the default folder, the folder choice, the orientation, the
// fields' commits, and the one message the window sends before it hides.
class CreateProjectLogic : public framework::ScreenLogic<CreateProjectModel> {
    Q_OBJECT
public:
    static inline const QString& kTag = framework::tags::kCreateProjectPageState;
    static inline const QString kClosedMessage = QStringLiteral("createProjectWindowClosed");

    void onInit() override;
    QCoro::Task<> initSavePath();

    // Asks for a folder starting in the chosen one; the chosen folder (stored form) or "".
    QCoro::Task<QString> pickDirectory();
    // The folder box: a chosen folder replaces the shown one; a cancelled choice keeps it.
    QCoro::Task<> chooseSavePath();
    // The chosen folder as the folder box shows it, with this system's separators.
    QString shownSavePath() const;
    void chooseDirection(const QString& key);
    int directionCode() const;

    void commitName(const QString& text);
    void commitWidth(const QString& text);
    void commitHeight(const QString& text);

    // "Confirm": the first failing check shows its warning and the window stays as typed;
    // otherwise the window sends the new project's data and hides.
    void confirm();
    // "Cancel", the header's close button and a close by the platform.
    void cancel();
    // Sends "createProjectWindowClosed" to the home window (with `param`, or without arguments),
    // then hides this window. Only the first call sends: the home window hears once.
    void windowClose(std::optional<nlohmann::ordered_json> param = std::nullopt);
    bool hasSent() const { return m_sent; }

private:
    bool m_sent = false;
};

} // namespace ui
