// The closing groups of the NF-e writer: additional information with its observations and referenced
// processes, export, purchase, sugar-cane supply and the technical responsible with the hash of its code.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/nfe/pcnNFeCampos_finais.h"
#include "fiscal/xml/GeradorDocumento.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {}  // namespace

// Below layout 4.00 each payment is a pag of its own; from 4.00 one pag holds a detPag per payment and then the
// change, and is written even without payments. Every payment is written; the cap only alerts, last of all.
void TNFeW::GerarPag() {
    namespace L = layout::pag;
    const TpagCollection& pagamentos = NFe.pag;
    if (VersaoLayout() >= 4.0) {
        Abrir(Gerador, L::Grupo);
        wGrupos(Gerador, L::detPag.Grupo, pagamentos, [&](const TpagCollectionItem& Pag) { GerarDetPag(Pag); });
        Gerador.wCampo(L::vTroco, pagamentos.vTroco);
        Fechar(Gerador, L::Grupo);
    } else {
        wGrupos(Gerador, L::Grupo, pagamentos, [&](const TpagCollectionItem& Pag) { GerarDetPag(Pag); });
    }
    wMaximo(Gerador, L::Lista, pagamentos.Count());
}

void TNFeW::GerarDetPag(const TpagCollectionItem& Pag) {
    namespace L = layout::pag;
    if (VersaoLayout() >= 4.0) Gerador.wCampo(L::indPag, IndicadorPagamentoToStr(Pag.indPag));
    Gerador.wCampo(L::tPag, FormaPagamentoToStr(Pag.tPag));
    Gerador.wCampo(L::xPag, Pag.xPag);
    Gerador.wCampo(L::vPag, Pag.vPag);
    GerarCard(Pag);
}

// A card payment gets its group once it names the card's operator or how the payment was integrated. The kind of
// integration is required from 4.00; the earlier layouts have no such element, so it goes out only when held.
void TNFeW::GerarCard(const TpagCollectionItem& Pag) {
    namespace L = layout::pag;
    if (Pag.tPag != fpCartaoCredito && Pag.tPag != fpCartaoDebito) return;
    if (Pag.CNPJ.empty() && Pag.tpIntegra == tiNaoInformado) return;
    Abrir(Gerador, L::card);
    Gerador.wCampo(layout::Ajustado(L::tpIntegra, VersaoLayout() >= 4.0 ? 1 : 0), TpIntegraToStr(Pag.tpIntegra));
    Gerador.wCampo(L::CNPJ, Pag.CNPJ);
    Gerador.wCampo(L::tBand, BandeiraCartaoToStr(Pag.tBand));
    Gerador.wCampo(L::cAut, Pag.cAut);
    Fechar(Gerador, L::card);
}

void TNFeW::GerarInfIntermed() {
    namespace L = layout::infIntermed;
    const TinfIntermed& intermediario = NFe.infIntermed;
    if (!Preenchido(intermediario.CNPJ) && !Preenchido(intermediario.idCadIntTran)) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::CNPJ, intermediario.CNPJ);
    Gerador.wCampo(L::idCadIntTran, intermediario.idCadIntTran);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarInfAdic() {
    namespace L = layout::infAdic;
    const TInfAdic& adic = NFe.InfAdic;
    if (!Preenchido(adic.infAdFisco) && !Preenchido(adic.infCpl) && adic.obsCont.Empty() && adic.obsFisco.Empty() &&
        adic.procRef.Empty())
        return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::infAdFisco, adic.infAdFisco);
    Gerador.wCampo(L::infCpl, adic.infCpl);
    GerarObsCont();
    GerarObsFisco();
    GerarProcRef();
    Fechar(Gerador, L::Grupo);
}

// The taxpayer's field name goes out with its blanks; the tax office's trimmed.
void TNFeW::GerarObsCont() { GerarObservacoes(layout::obsCont, NFe.InfAdic.obsCont, false); }

void TNFeW::GerarObsFisco() { GerarObservacoes(layout::obsFisco, NFe.InfAdic.obsFisco, true); }

void TNFeW::GerarObservacoes(const layout::TCamposObservacao& Campos, const VERIdOrovizIdoz<TobsItem>& Itens,
                             bool AtributoAparado) {
    wMaximo(Gerador, Campos.Lista, Itens.Count());
    for (const TobsItem& obs : Itens)
        GerarObservacao(Campos.Lista.Grupo, Campos.xCampo, Campos.xTexto, obs, AtributoAparado);
}

// The field name is an attribute, so the writer's text filter does not reach it: it is escaped here, so that a
// quote cannot end the attribute and a "<" or "&" cannot start markup. Its checks are on the trimmed name,
// while the attribute is written whole.
void TNFeW::GerarObservacao(const TGrupoLayout& Grupo, const TCampoLayout& xCampo, const TCampoLayout& xTexto,
                            const TobsItem& Obs, bool AtributoAparado) {
    const std::string nome = Trim(Obs.xCampo);
    const std::string atributo = EscaparXML(AtributoAparado ? nome : Obs.xCampo);
    Gerador.wGrupo(std::string(Grupo.TAG) + " " + xCampo.TAG + "=\"" + atributo + "\"", Grupo.ID);
    if (static_cast<int>(Utf8Length(nome)) > xCampo.max) wInvalido(xCampo, TGerador::MsgMaior);
    if (nome.empty()) wInvalido(xCampo, TGerador::MsgVazio);
    Gerador.wCampo(xTexto, Obs.xTexto);
    Fechar(Gerador, Grupo);
}

// The act's type belongs to a process of the tax office only.
void TNFeW::GerarProcRef() {
    namespace L = layout::infAdic;
    wLista(Gerador, L::procRef, NFe.InfAdic.procRef, [&](const TprocRefCollectionItem& Proc) {
        Gerador.wCampo(L::nProc, Proc.nProc);
        Gerador.wCampo(L::indProc, IndicadorProcessoToStr(Proc.indProc));
        if (Proc.indProc == ipSEFAZ) Gerador.wCampo(L::tpAto, TpAtoToStr(Proc.tpAto));
    });
}

// Below layout 3.10 the place of shipment, from 3.10 the place of exit; a place of dispatch alone is nothing.
void TNFeW::GerarExporta() {
    namespace L = layout::exporta;
    const TExporta& e = NFe.exporta;
    const bool desde310 = VersaoLayout() >= 3.10;
    const std::string& UF = desde310 ? e.UFSaidaPais : e.UFembarq;
    const std::string& local = desde310 ? e.xLocExporta : e.xLocEmbarq;
    if (!Preenchido(UF) && !Preenchido(local)) return;
    const TCampoLayout& campoUF = desde310 ? L::UFSaidaPais : L::UFEmbarq;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(campoUF, UF);
    VerificarUF(campoUF, UF);
    Gerador.wCampo(desde310 ? L::xLocExporta : L::xLocEmbarq, local);
    if (desde310) Gerador.wCampo(L::xLocDespacho, e.xLocDespacho);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarCompra() {
    namespace L = layout::compra;
    const TCompra& c = NFe.compra;
    if (!Preenchido(c.xNEmp) && !Preenchido(c.xPed) && !Preenchido(c.xCont)) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::xNEmp, c.xNEmp);
    Gerador.wCampo(L::xPed, c.xPed);
    Gerador.wCampo(L::xCont, c.xCont);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarCana() {
    namespace L = layout::cana;
    const TCana& c = NFe.cana;
    if (!Preenchido(c.safra) && !Preenchido(c.ref) && c.fordia.Empty() && c.deduc.Empty()) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::safra, c.safra);
    Gerador.wCampo(L::ref, c.ref);
    GerarForDia();
    Gerador.wCampo(L::qTotMes, c.qTotMes);
    Gerador.wCampo(L::qTotAnt, c.qTotAnt);
    Gerador.wCampo(L::qTotGer, c.qTotGer);
    GerarDeduc();
    Gerador.wCampo(L::vFor, c.vFor);
    Gerador.wCampo(L::vTotDed, c.vTotDed);
    Gerador.wCampo(L::vLiqFor, c.vLiqFor);
    Fechar(Gerador, L::Grupo);
}

// The day is an attribute of each supply's group.
void TNFeW::GerarForDia() {
    namespace L = layout::cana;
    const TForDiaCollection& dias = NFe.cana.fordia;
    wMaximo(Gerador, L::forDia, dias.Count());
    for (const TForDiaCollectionItem& dia : dias) {
        Gerador.wGrupo(std::string(L::forDia.Grupo.TAG) + " dia=\"" + std::to_string(dia.dia) + "\"",
                       L::forDia.Grupo.ID);
        Gerador.wCampo(L::qtde, dia.qtde);
        Fechar(Gerador, L::forDia.Grupo);
    }
}

void TNFeW::GerarDeduc() {
    namespace L = layout::cana;
    wListaAlertaAntes(Gerador, L::deduc, NFe.cana.deduc, [&](const TDeducCollectionItem& Deduc) {
        Gerador.wCampo(L::xDed, Deduc.xDed);
        Gerador.wCampo(L::vDed, Deduc.vDed);
    });
}

// The security code is a secret of the technical responsible: only its hash with this document's key goes out,
// and no alert of this group can carry the code (the hash field's own alerts show the hash). The model's own
// idCSRT and hashCSRT are not read.
void TNFeW::GerarInfRespTec() {
    namespace L = layout::infRespTec;
    wInfRespTec(Gerador, {L::Grupo, L::CNPJ, L::xContato, L::email, L::fone, L::idCSRT, L::hashCSRT}, NFe.infRespTec,
                IdCSRT, CSRT, ChaveNFe);
}

}  // namespace nfe
