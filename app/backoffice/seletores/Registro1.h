#pragma once

#include <string>

#include <QPointer>

#include "app/backoffice/seletores/ClientesCte.h"

// "frmregistro1", the client picker of the "SIMPLES" regime (ClientesCte.h). Its mode itensnota says what a pick
// does: "CLI" makes the client the CT-e's sender (the record's party columns, Recebedor and emailcli its e-mail,
// NaturezaOp the editor's nature box, ALIQICMS "0", the editor's sender and start city) and stays set; "ITENS"
// makes it the recipient of the record's current invoice line (a new line when there is none), with ALIQICMS
// "0", and is cleared by the pick; any other mode only hides. The record is stored and left editable; storing the
// record stores the line too. A pick is whole or nothing (EscolherInteiro), refused on a record the server holds
// authorized or being sent. The boxes ICMS, PIS and CONFINS show the rates of nota.ini.
class Tfrmregistro1 : public TJanelaClientesCte {
public:
    Tfrmregistro1(Tfrmmodule& Modulo, QWidget* Dono);

    // The CT-e, the mode and, for "CLI", the rates: then the window is shown.
    void Preparar(const TEdicaoCte& Edicao, const std::string& Modo, const TTaxasCliente& Taxas);

    std::string itensnota;  // the mode
    QLineEdit *ICMS, *PIS, *CONFINS;

protected:
    void Escolher() override;

private:
    void Destinatario(const TEdicaoCte& E);
    void Remetente(const TEdicaoCte& E);
};

// The window as the CT-e editor's client role.
class TSeletorClientesRetaguarda : public TSeletorClientes {
public:
    explicit TSeletorClientesRetaguarda(Tfrmregistro1* Janela) : janela_(Janela) {}
    void Mostrar(const TEdicaoCte& Edicao, const std::string& Modo, const TTaxasCliente& Taxas) override;

private:
    QPointer<Tfrmregistro1> janela_;
};
