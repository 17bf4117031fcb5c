#pragma once

#include <QPointer>

#include "app/base/SeletoresCte.h"
#include "app/registries/JanelaBusca.h"

// "Contatos": the contact of the CT-e record, made at start and shown by the CT-e editor's contact button (its
// TSeletorContato); closing hides it. Showing lists every contact of qcadvendedor. A click on a contact puts the
// current CT-e record into editing with the contact's name in nomecliente and telephone in Campo3, and closes.
// "Cadastrar  novo Contato" shows the contacts window TFRMREP made beside it over this one (MostrarCadastroSobre);
// once that closes, every contact is listed again.
class TFRMLOCREPPED : public TJanelaBusca {
public:
    TFRMLOCREPPED(Tfrmmodule& Modulo, QWidget* Dono);

    void BitBtn1Click();  // "Cadastrar  novo Contato"

protected:
    void showEvent(QShowEvent* Evento) override;
    void CliqueCelula() override;
};

class TSeletorContatoCadastro : public TSeletorContato {
public:
    explicit TSeletorContatoCadastro(TFRMLOCREPPED* Janela) : janela_(Janela) {}
    void Mostrar(const TEdicaoCte& Edicao) override;

private:
    QPointer<TFRMLOCREPPED> janela_;
};
