// The window after its typical use, as the README shows it: an outline drawn and filled.

#include "inkpour/window.h"
#include "testsupport/ui.h"

#include <QTest>

#include <utility>

namespace inkpour {

void ShowTypicalUse(TForm1& form) {
    QWidget* image = testsupport::Q(form.Image1);
    for (auto [x, y] :
         {std::pair{40, 30}, {220, 20}, {300, 140}, {180, 200}, {260, 320}, {60, 280}, {110, 150}, {40, 30}})
        QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseClick(image, Qt::RightButton, {}, QPoint(150, 120));
}

}  // namespace inkpour
