// Vostrel: the salon's calendar client.
#include "foundation/navigation.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vostrel"));
    Navigator window;
    window.setWindowTitle(QStringLiteral("Vostrel"));
    auto *first = new Page;
    auto *layout = new QVBoxLayout(first);
    layout->addWidget(new QLabel(QStringLiteral("Vostrel"), first), 0, Qt::AlignCenter);
    window.push(first);
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
