#pragma once
// A side window's logic in a window of its own, on a window service whose windows are fakes: the
// home window (0) records the messages it gets, every window records what the service asks of it.
#include "core/framework/base_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "support/async_wait.h"
#include "widgets/qstring_printer.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace sidetest {

using Json = nlohmann::ordered_json;

struct FakeWindow : platform::WindowHandle {
    QStringList* log;
    int id;
    FakeWindow(QStringList* l, int i) : log(l), id(i) {}
    void setFrame(const QRect&) override {}
    void center() override {}
    void show() override {}
    void hide() override { log->append(QStringLiteral("%1:hide").arg(id)); }
    void close() override { log->append(QStringLiteral("%1:close").arg(id)); }
    void raise() override { log->append(QStringLiteral("%1:raise").arg(id)); }
};

struct Message {
    QString method;
    Json arguments;
};

class SideWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.adoptWindow(0, std::make_unique<FakeWindow>(&log, 0));
        service.setMethodHandler(0, [this](const QString& m, const Json& a) { received.push_back({m, a}); });
        service.adoptWindow(1, std::make_unique<FakeWindow>(&log, 1));
        window = std::make_unique<framework::WindowContext>(1, QStringList{}, &service);
        // The labels are compared in English; a new window starts in Chinese.
        window->language()->setLocaleCode(QStringLiteral("en"));
        language = std::make_unique<i18n::ScopedLanguage>(window->language());
    }
    void TearDown() override
    {
        language.reset();
        window.reset();
    }

    template <class L>
    std::shared_ptr<L> start(const QString& tag)
    {
        return framework::registerLogic<L>(*window, tag, std::make_shared<L>());
    }

    // Lets the queued messages arrive.
    std::vector<Message>& delivered()
    {
        QCoreApplication::processEvents();
        return received;
    }
    bool closed() const { return log.contains(QStringLiteral("1:close")); }

    QStringList log;
    platform::MultiWindowService service;
    std::unique_ptr<framework::WindowContext> window;
    std::unique_ptr<i18n::ScopedLanguage> language;
    std::vector<Message> received;
};

} // namespace sidetest
