#include <QApplication>
#include <QWidget>

// Start-up shell: the frameless 1200 x 800 frame, centred.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setFixedSize(1200, 800);
    window.setStyleSheet(QStringLiteral("background-color:#0C1D3C;"));
    window.show();
    return app.exec();
}
