#pragma once

#include <string>

#include <QDialog>

#include "app/base/SeletoresCte.h"

class QPushButton;
class TListaPaises;

// The export-country picker "Selecione o país": a double click on a country writes its code and name into the
// editor's codpaisext and paisext, says "COMPLETE O RESTANTE DOS DADOS MANUALMENTE." and closes; "Fechar" closes
// without a pick. Made when needed: closing frees it.
class Tfrmpaisexportacao : public QDialog {
public:
    Tfrmpaisexportacao(const TEdicaoCte& Edicao, QWidget* Dono);

    // The pick of that line of the list.
    void Escolher(const std::string& Linha);

    TListaPaises* Memo1;
    QPushButton* btnFechar;

private:
    TEdicaoCte edicao_;
};

// The picker as the CT-e editor's country role: a new one per call, shown not modally.
class TSeletorPaisRetaguarda : public TSeletorPais {
public:
    void Mostrar(const TEdicaoCte& Edicao) override;
};
