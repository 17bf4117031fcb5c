#pragma once

#include <QWidget>

class QPushButton;
class TListaPaises;
class Tfrmmodule;

// "NOTA DE IMPORTAÇÃO": the import-declaration columns of the current CT-e record (tblnota through dtsnota) in
// data-aware boxes, which the main window saves, beside the country list for looking up a code. Enter moves to the
// next control; "CONFIRMAR" hides the window. Made at start-up and resident; nothing of the program shows it.
class TFRMNOTAIMPORTACAO : public QWidget {
public:
    TFRMNOTAIMPORTACAO(Tfrmmodule& Modulo, QWidget* Dono);

    TListaPaises* Memo1;
    QPushButton* btnConfirmar;
};
