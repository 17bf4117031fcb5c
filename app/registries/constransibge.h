#pragma once

#include <QPointer>

#include "app/base/SeletoresCte.h"
#include "app/registries/JanelaBusca.h"

// "frmconstransibge": the start city of the CT-e record, made at start and shown modally by the CT-e editor's
// city button (its TSeletorCidade); closing hides it. Showing opens qibge. A click on a city keeps the record's
// own city in the editor's codmunnormal, cidadenormal, ufnormal, codestnormal, puts the city into cMunIni1,
// xmun1, ufmun1, says so and closes; the editor then copies the city into the record.
class Tfrmconstransibge : public TJanelaBusca {
public:
    Tfrmconstransibge(Tfrmmodule& Modulo, QWidget* Dono);

    // Shows the window modally for that record; returns when it closes.
    void MostrarModal(const TEdicaoCte& Edicao);

protected:
    void showEvent(QShowEvent* Evento) override;
    void CliqueCelula() override;

private:
    const TEdicaoCte* edicao_ = nullptr;
};

// The CT-e editor's city role, served by the window while it lives.
class TSeletorCidadeIbge : public TSeletorCidade {
public:
    explicit TSeletorCidadeIbge(Tfrmconstransibge* Janela) : janela_(Janela) {}
    void MostrarModal(const TEdicaoCte& Edicao) override;

private:
    QPointer<Tfrmconstransibge> janela_;
};
