#pragma once

#include <string>

#include <QDialog>

class QPushButton;
class Tfrmmodule;

// "Vales": each button previews one voucher of the current CT-e record (ValesFrete.h), its values read from the
// current rows when pressed; printing and saving as PDF are done from the preview. Made at start-up and shown
// modally by the main window; it writes nothing.
class Tfrmvales : public QDialog {
public:
    Tfrmvales(Tfrmmodule& Modulo, QWidget* Dono);

    QPushButton *btnMiniBranco, *btnMiniNormal, *btnMaiorBranco, *btnMaiorDuasVias, *btnMaiorUmaVia;

private:
    Tfrmmodule& modulo_;
    std::string carimbo_;  // the date and time of the last press
};
