#pragma once

#include <QPointer>

#include "app/backoffice/seletores/ClientesCte.h"

// "frmregistropresumido1", the client picker of the "PRESUMIDO" regime (ClientesCte.h), with the ICMS rates by
// state ("CADASTRAR ALIQUOTAS" on icms, "ICMS TRANSPORTE" on icmst) typed in place. A pick, refused with a message
// while the editor's regime is "DEFINA O TIPO", copies the client into the record with its state's ICMS rate
// (AliquotaIcms.h), the editor's PIS and COFINS rates and tax codes, and then:
// - a client of "EXTERIOR": the export, nature "venda de produção do estabelecimento /p exterior", CFOP "7101",
//   Cst "000", "Exportação" ticked, the frontier asked into the editor's saidapais (a cancel keeps it), the
//   dummy CNPJ "99999999000000" for none, the editor's IDestrangeiro from the CNPJ when empty, and the country
//   picker shown modally; the record is left in editing, not stored;
// - any other: the CFOP steps of the domestic rules (Registropresumido1.cpp), each on the state the previous one
//   left, then NaturezaOp the nature box, Recebedor the client's e-mail, the record stored and left editable.
// "Nota Complementar" adds the complement line, its amounts asked first, stored with the record. The tax codes of the
// settings are read first (an empty one stored empty, one that is no number refused naming its box), and the pick
// is whole or nothing (EscolherInteiro): a failure or a cancelled amount leaves the record, its lines and the
// editor as the clerk had them, and a record the server holds authorized or being sent is refused at the click.
class Tfrmregistropresumido1 : public TJanelaClientesCte {
public:
    Tfrmregistropresumido1(Tfrmmodule& Modulo, QWidget* Dono);

    // The CT-e and the rates (only PIS and CONFINS kept, in the hidden boxes): then the window is shown.
    void Preparar(const TEdicaoCte& Edicao, const TTaxasCliente& Taxas);

    QLineEdit *PIS, *CONFINS;  // hidden
    QTableView *gradeIcms, *gradeIcmsTransporte;

protected:
    void showEvent(QShowEvent* Evento) override;
    void Escolher() override;

private:
    void Exportar(const TEdicaoCte& E);
    void Domestico(const TEdicaoCte& E, double Aliquota);
    void Complemento(const TEdicaoCte& E, double Aliquota);
};

// The window as the CT-e editor's client role of the "PRESUMIDO" regime.
class TSeletorClientesPresumidoRetaguarda : public TSeletorClientesPresumido {
public:
    explicit TSeletorClientesPresumidoRetaguarda(Tfrmregistropresumido1* Janela) : janela_(Janela) {}
    void Mostrar(const TEdicaoCte& Edicao, const TTaxasCliente& Taxas) override;

private:
    QPointer<Tfrmregistropresumido1> janela_;
};
