#include "fiscal/cte/pcteCTeR.h"

#include <algorithm>

#include "fiscal/cte/pcteCTeCampos_finais.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

using namespace ::leitura;

namespace {

bool TemDigito(const std::string& Texto) {
    return std::any_of(Texto.begin(), Texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the first occurrence of Parte, if any.
void RemoverPrimeira(std::string& Texto, const std::string& Parte) {
    size_t p = Texto.find(Parte);
    if (p != std::string::npos) Texto.erase(p, Parte.size());
}

// The document's signature values go to the model's signature block once the model carries one.
template <class Modelo>
void GuardarAssinatura(Modelo& CTe, TLeitor& Leitor) {
    if constexpr (requires(Modelo & m) { m.signature.URI; }) CTe.signature.Ler(Leitor);
}

namespace RT = layout::infRespTec;
const Campo<TinfRespTec> CamposInfRespTec[] = {
    Txt(RT::CNPJ, &TinfRespTec::CNPJ), Txt(RT::xContato, &TinfRespTec::xContato), Txt(RT::email, &TinfRespTec::email),
    Txt(RT::fone, &TinfRespTec::fone), Txt(RT::hashCSRT, &TinfRespTec::hashCSRT), Int(RT::idCSRT, &TinfRespTec::idCSRT),
};

// The elements a document, signed alone or processed, holds once (vPrest is no such name: the waterway modal has a
// field of that name).
constexpr const char* ElementosUnicos[] = {"CTe",        "CTeOS",      "GTVe",       "infCte",  "ide",    "compl",
                                           "emit",       "rem",        "exped",      "receb",   "dest",   "imp",
                                           "infCTeNorm", "infRespTec", "infCTeSupl", "protCTe", "infProt"};

namespace P = layout::protCTe;
const Campo<TProcCTe> CamposProtCTe[] = {
    Cod<TProcCTe>(P::tpAmb, [](TProcCTe& p, const std::string& s) { p.tpAmb = Codigo(StrToTipoAmbiente, s); }),
    Txt(P::verAplic, &TProcCTe::verAplic),
    Txt(P::chCTe, &TProcCTe::chCTe),
    DtH(P::dhRecbto, &TProcCTe::dhRecbto),
    Txt(P::nProt, &TProcCTe::nProt),
    Txt(P::digVal, &TProcCTe::digVal),
    Int(P::cStat, &TProcCTe::cStat),
    Txt(P::xMotivo, &TProcCTe::xMotivo),
    Int(P::cMsg, &TProcCTe::cMsg),
    Txt(P::xMsg, &TProcCTe::xMsg),
};

}  // namespace

bool TCTeR::LerXml() {
    Leitor.Arquivo = ConteudoXMLExterno(Leitor.Arquivo, "CT-e");
    RecusarElementosRepetidos(Leitor.Arquivo, ElementosUnicos);
    Leitor.Grupo = Leitor.Arquivo;
    Leitor.Fusos.Limpar();

    CTe.infCTe.Id = Leitor.rAtributo("Id=", layout::infCte.TAG).ToString();
    if (!TemDigito(CTe.infCTe.Id)) throw EROZuException("Não encontrei o atributo: Id");

    // Point or comma, whatever the locale: the same rule as every decimal text of the system.
    CTe.infCTe.versao = TextoParaDecimalDef(Leitor.rAtributo("versao=", layout::infCte.TAG).ToString(), -1);
    if (CTe.infCTe.versao == -1) throw EROZuException("Não encontrei o atributo: versao");

    LerIde();
    LerToma03();
    LerToma4();
    LerCompl();
    LerEmit();
    if (Versao300()) LerToma();
    LerRem();
    LerExped();
    LerReceb();
    LerDest();
    LerOrigem();
    LerDestino();
    LerDetGTV();
    LerVPrest();
    LerImp();
    LerInfCTeNorm();
    LerInfCteComp();
    LerInfCteAnu();
    LerAutXML();
    LerInfRespTec();
    LerAssinatura();
    LerInfCTeSupl();
    LerProtCTe();
    CTe.infCTe.Fusos = Leitor.Fusos;
    return true;
}

void TCTeR::LerInfCteComp() {
    namespace L = layout::infCteComp;
    if (Leitor.rExtrai(1, L::Grupo).empty()) return;
    CTe.infCteComp.chave = Texto(Leitor, Versao300() ? L::chCTe : L::chave);
}

void TCTeR::LerInfCteAnu() {
    namespace L = layout::infCteAnu;
    if (Leitor.rExtrai(1, L::Grupo).empty()) return;
    CTe.infCteAnu.chCTe = Texto(Leitor, L::chCte);
    CTe.infCteAnu.dEmi = Data(Leitor, L::dEmi);
}

void TCTeR::LerAutXML() {
    LerLista(Leitor, 1, layout::autXML::Lista, CTe.autXML,
             [this](TautXMLCollectionItem& i) { i.CNPJCPF = Leitor.rCampoCNPJCPF(); });
}

void TCTeR::LerInfRespTec() {
    if (Leitor.rExtrai(1, RT::Grupo).empty()) return;
    LerCampos(Leitor, CTe.infRespTec, CamposInfRespTec);
}

// Read from the whole text whether the document is signed or not, so an unsigned one gives empty values.
void TCTeR::LerAssinatura() {
    Leitor.Grupo = Leitor.Arquivo;
    GuardarAssinatura(CTe, Leitor);
}

void TCTeR::LerInfCTeSupl() {
    namespace L = layout::infCTeSupl;
    if (Leitor.rExtrai(1, L::Grupo).empty()) return;
    std::string qrCode = Texto(Leitor, L::qrCodCTe);
    RemoverPrimeira(qrCode, "<![CDATA[");
    RemoverPrimeira(qrCode, "]]>");
    CTe.infCTeSupl.qrCodCTe = qrCode;
}

void TCTeR::LerProtCTe() {
    if (Leitor.rExtrai(1, P::Grupo).empty()) return;
    LerCampos(Leitor, CTe.procCTe, CamposProtCTe);
    // The protocol's own Id and version are kept too, so that a processed document written again from the
    // model carries the protocol it was read with.
    CTe.procCTe.Id = Leitor.rAtributo("Id=", P::infProt.TAG).ToString();
    CTe.procCTe.Versao = Leitor.rAtributo("versao=", P::Grupo.TAG).ToString();
}

}  // namespace cte
