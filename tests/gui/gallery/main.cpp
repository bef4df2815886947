// The grid gallery as a program: every kind of grid of the client with sample data.
#include "gallerywindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto window = gallery::BuildGallery();
    window->show();
    return app.exec();
}
