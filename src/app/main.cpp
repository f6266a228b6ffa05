#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Quorvane"));
    w.resize(1366, 728);
    w.show();
    return app.exec();
}
