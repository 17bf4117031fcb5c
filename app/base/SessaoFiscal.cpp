#include "app/base/SessaoFiscal.h"

#include "app/dados/module.h"
#include "platform/rtl/Excecoes.h"

namespace {

std::function<TSessaoFiscal()>& Publicada() {
    static std::function<TSessaoFiscal()> sessao;
    return sessao;
}

}  // namespace

TPastasEmpresa TSessaoFiscal::Pastas() const {
    return PastasEmpresa(Modulo.DataSet("tblempresa").FieldByName("Nome").AsString());
}

void PublicarSessao(std::function<TSessaoFiscal()> Sessao) { Publicada() = std::move(Sessao); }

TSessaoFiscal SessaoPublicada() {
    if (!Publicada()) throw EROZuException("A janela principal não está aberta.");
    return Publicada()();
}
