// single_instance_helper <name> [arguments...]
// Claims the guard under <name>. The first instance prints "first" and then one line
// "activated <json>" per hand-over; a later one hands its arguments over, prints "second", exits 0.
#include "platform/single_instance.h"
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QCoro::Task<> run(QCoreApplication& app, platform::SingleInstanceGuard& guard, QStringList args)
{
    const bool first = co_await guard.claim(args);
    if (!first) {
        say("second");
        app.exit(0);
        co_return;
    }
    QObject::connect(&guard, &platform::SingleInstanceGuard::activationRequested, &app, [](const QStringList& a) {
        say("activated " + QJsonDocument(QJsonArray::fromStringList(a)).toJson(QJsonDocument::Compact));
    });
    say("first");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    platform::SingleInstanceGuard guard(args.at(1));
    QTimer::singleShot(0, &app, [&] { run(app, guard, args.mid(2)); });
    return app.exec();
}
