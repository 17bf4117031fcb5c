/*
 * Lets the CT-e editor pick a city from the qibge grid. MostrarModal holds the caller's record by
 * pointer while the modal loop runs, and CliqueCelula fills that record and closes the window,
 * which ends the loop.
 */
#include "app/registries/constransibge.h"

#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "app/registries/ibge.h"

Tfrmconstransibge::Tfrmconstransibge(Tfrmmodule& Modulo, QWidget* Dono)
    : TJanelaBusca(Modulo, DefinicaoCidades("Tfrmconstransibge", "frmconstransibge"), Dono) {
    resize(560, 400);
    LigarEnter();
}

void Tfrmconstransibge::MostrarModal(const TEdicaoCte& Edicao) {
    edicao_ = &Edicao;
    exec();
    // exec() returns once the window has closed, so clearing the pointer here keeps it from
    // outliving the caller's record.
    edicao_ = nullptr;
}

void Tfrmconstransibge::showEvent(QShowEvent* Evento) {
    AbrirConsulta();
    TJanelaBusca::showEvent(Evento);
}

void Tfrmconstransibge::CliqueCelula() {
    if (!edicao_) return;
    const TEdicaoCte& e = *edicao_;
    const auto nota = [&e](const char* Campo) { return e.Nota.FieldByName(Campo).AsString(); };
    e.codmunnormal = nota("Codcidade");
    e.cidadenormal = nota("Municipio");
    e.ufnormal = nota("Uf");
    e.codestnormal = nota("Codest");
    const auto cidade = [this](const char* Campo) { return Consulta().FieldByName(Campo).AsString(); };
    e.cMunIni1 = cidade("CODCIDADE");
    e.xmun1 = cidade("DESCCIDADE");
    e.ufmun1 = cidade("Estado");
    Prompter().Mensagem("Cidade de origem foi alterada p/ " + e.xmun1 + " UF " + e.ufmun1 + " Codigo " + e.cMunIni1);
    close();
}

void TSeletorCidadeIbge::MostrarModal(const TEdicaoCte& Edicao) {
    // The QPointer turns null when the window is destroyed; the call then leaves the record as it
    // was.
    if (janela_) janela_->MostrarModal(Edicao);
}
