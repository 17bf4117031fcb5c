// The last groups of the CT-e writer: the complemented and the annulled CT-e, the persons authorized to
// download the XML and the technical responsible with the hash of its security code.
#include <algorithm>
#include <vector>

#include "fiscal/cte/pcteCTeCampos_finais.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/GeradorDocumento.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// Who a CNPJ or CPF names: its digits, so that "11.222.333/0001-81" and "11222333000181" are one person; a
// text without digits stands for itself (an empty document equals an empty one).
std::string Identidade(const std::string& Documento) {
    const std::string texto = Trim(Documento);
    const std::string digitos = SomenteDigitos(texto);
    return digitos.empty() ? texto : digitos;
}

}  // namespace

void TCTeW::GerarInfCteComp() {
    namespace L = layout::infCteComp;
    if (CTe.ide.tpCTe != tcComplemento) return;
    const std::string& chave = CTe.infCteComp.chave;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(VersaoDF == ve200 ? L::chave : L::chCTe, SomenteDigitos(chave));
    wChave(L::chave, chave, layout::DescricaoChaveReferenciada);
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarInfCteAnu() {
    namespace L = layout::infCteAnu;
    if (CTe.ide.tpCTe != tcAnulacao) return;
    const TInfCteAnu& anu = CTe.infCteAnu;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::chCte, SomenteDigitos(anu.chCTe));
    wChave(L::chCte, anu.chCTe, layout::DescricaoChaveReferenciada);
    Gerador.wCampo(L::dEmi, anu.dEmi);
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarAutXML() {
    namespace L = layout::autXML;
    // A party of the document gets its XML anyway, and a person named twice is one person: such entries are
    // deleted from the model's list, so that after the first generation it holds what the document says.
    const std::string partes[] = {Identidade(CTe.rem.CNPJCPF), Identidade(CTe.dest.CNPJCPF),
                                  Identidade(CTe.exped.CNPJCPF), Identidade(CTe.receb.CNPJCPF),
                                  Identidade(CTe.toma.CNPJCPF)};
    std::vector<std::string> escritos;
    TautXMLCollection& lista = CTe.autXML;
    int i = 0;
    while (i < lista.Count()) {
        const std::string& documento = lista[i].CNPJCPF;
        const std::string quem = Identidade(documento);
        if (std::find(std::begin(partes), std::end(partes), quem) != std::end(partes) ||
            std::find(escritos.begin(), escritos.end(), quem) != escritos.end()) {
            lista.Delete(i);
            continue;
        }
        Abrir(Gerador, L::Lista.Grupo);
        Gerador.wCampoCNPJCPF(L::CNPJID, L::CPFID, documento, true, true);
        Fechar(Gerador, L::Lista.Grupo);
        escritos.push_back(quem);
        ++i;
    }
    wMaximo(Gerador, L::Lista, lista.Count());
}

void TCTeW::GerarInfRespTec() {
    namespace L = layout::infRespTec;
    wInfRespTec(Gerador, {L::Grupo, L::CNPJ, L::xContato, L::email, L::fone, L::idCSRT, L::hashCSRT}, CTe.infRespTec,
                IdCSRT, CSRT, FChaveAcesso);
}

}  // namespace cte
