#pragma once
#include "core/framework/base_logic.h"
#include "core/framework/window_context.h"
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace ui {

// Widget base of an embedded view (suffix View / ViewState). A subclass calls initState() in its
// constructor with the state's class name (the registry tag, e.g. "AddDeviceViewState") and a
// maker of its logic with a new model, then builds its content. Views of one class without a tag
// suffix share the first one's logic and model; the view holds its logic for as long as it lives,
// and removes the registration when it goes (only while it is still that logic's registration).
class BaseViewState : public QWidget {
    Q_OBJECT
public:
    // The window's context is found through `parent` (which must belong to a window).
    explicit BaseViewState(QWidget* parent);
    BaseViewState(framework::WindowContext& context, QWidget* parent);
    ~BaseViewState() override;

    framework::WindowContext* windowContext() const { return m_context; }
    const QString& curTag() const { return m_tag; }
    framework::BaseLogic* baseLogic() const { return m_logic.get(); }
    framework::ScreenScale& scale() const;

    // A horizontal rule 1 height unit high, in 0xFF52555D.
    QWidget* getHorizontalDivider(QWidget* parent = nullptr) const;
    // A vertical rule of zero width (a hairline) with 5 height units of indent at each end.
    QWidget* getVerticalDivider(QWidget* parent = nullptr) const;

protected:
    template <class L>
    std::shared_ptr<L> initState(const QString& className, const std::function<std::shared_ptr<L>()>& createLogic,
                                 const QString& tagSuffix = {})
    {
        if (!m_context) {
            qWarning("initState: %s is not inside a window", qPrintable(className));
            return nullptr;
        }
        auto binding = std::make_shared<framework::LogicBinding<L>>();
        auto logic = binding->init(*m_context, className, tagSuffix, createLogic);
        m_tag = binding->curTag();
        m_logic = logic;
        m_dispose = [binding] { binding->dispose(); };
        return logic;
    }

    // Runs `rebuild` whenever the logic asks for `viewId` (or for everything); it ends with this view.
    void listen(const QString& viewId, std::function<void()> rebuild);

    // Removes the registration now (the destructor does it otherwise).
    void dispose();

    // The window switched its language: the view re-reads its texts. By default every part
    // listening to the view's logic rebuilds (queued, so nothing is deleted while the event
    // travels); the logic, its model and its registration stay.
    virtual void retranslate();
    void changeEvent(QEvent* event) override;

private:
    QPointer<framework::WindowContext> m_context;
    QString m_tag;
    std::shared_ptr<framework::BaseLogic> m_logic;
    std::function<void()> m_dispose;
};

} // namespace ui
