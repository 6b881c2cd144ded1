// The anchor of the start-up benchmark: a bare Qt window with one button and nothing of this
// project in it. Given a width and a height it takes that client size, so that it paints as many
// pixels as the program it is measured beside.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    if (argc == 3) window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    QPushButton button("OK", &window);
    button.setGeometry(16, 16, 73, 33);
    window.show();
    return app.exec();
}
