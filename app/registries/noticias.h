#pragma once

#include <QWidget>

class QPlainTextEdit;

// The update notice "Notícias": a borderless box on top of the other windows, 306 x 205, saying the program was
// updated. "Estou Ciente" stores the acknowledgement (NOVAATU "NAO", RegistroUsuario.h; a file that cannot be
// written is passed over) and closes the window.
class Tfrmnoticias : public QWidget {
public:
    explicit Tfrmnoticias(QWidget* Dono);

    void SpeedButton1Click();  // "Estou Ciente"

    QPlainTextEdit* Memo1;
};
