// The yardstick for start-up: a Qt program that shows a window of the clock's size (or of
// the size given: WIDTH HEIGHT, the office window's), lets it be painted once and quits.

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Window window;
    window.setWindowTitle(QStringLiteral("Zeiterfassung"));
    if (argc == 3)
        window.setFixedSize(QString::fromLatin1(argv[1]).toInt(),
                            QString::fromLatin1(argv[2]).toInt());
    else
        window.setFixedSize(454, 145);
    window.show();
    return application.exec();
}
