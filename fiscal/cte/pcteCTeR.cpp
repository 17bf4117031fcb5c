#include "fiscal/cte/pcteCTeR.h"

#include <algorithm>

#include "fiscal/cte/pcteCTeR_regras.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

using namespace leitura;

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
    if constexpr (requires(Modelo & m) { m.signature.URI; }) {
        CTe.signature.URI = Leitor.rAtributo("URI=", "Reference").ToString();
        CTe.signature.DigestValue = Texto(Leitor, "DigestValue");
        CTe.signature.SignatureValue = Texto(Leitor, "SignatureValue");
        CTe.signature.X509Certificate = Texto(Leitor, "X509Certificate");
    }
}

const Campo<TinfRespTec> CamposInfRespTec[] = {
    Txt("CNPJ", &TinfRespTec::CNPJ), Txt("xContato", &TinfRespTec::xContato), Txt("email", &TinfRespTec::email),
    Txt("fone", &TinfRespTec::fone), Txt("hashCSRT", &TinfRespTec::hashCSRT), Int("idCSRT", &TinfRespTec::idCSRT),
};

const Campo<TProcCTe> CamposProtCTe[] = {
    Cod<TProcCTe>("tpAmb", [](TProcCTe& p, const std::string& s) { p.tpAmb = Codigo(StrToTipoAmbiente, s); }),
    Txt("verAplic", &TProcCTe::verAplic),
    Txt("chCTe", &TProcCTe::chCTe),
    DtH("dhRecbto", &TProcCTe::dhRecbto),
    Txt("nProt", &TProcCTe::nProt),
    Txt("digVal", &TProcCTe::digVal),
    Int("cStat", &TProcCTe::cStat),
    Txt("xMotivo", &TProcCTe::xMotivo),
    Int("cMsg", &TProcCTe::cMsg),
    Txt("xMsg", &TProcCTe::xMsg),
};

}  // namespace

bool TCTeR::LerXml() {
    Leitor.Grupo = Leitor.Arquivo;
    Aspas_ = Leitor.Arquivo.find("versao=\"") != std::string::npos ? '"' : '\'';
    PosicaoObservacao_ = 0;

    CTe.infCTe.Id = Leitor.rAtributo("Id=", "infCte").ToString();
    if (!TemDigito(CTe.infCTe.Id)) throw EROZuException("Não encontrei o atributo: Id");

    // Point or comma, whatever the locale: the same rule as every decimal text of the system.
    CTe.infCTe.versao = TextoParaDecimalDef(Leitor.rAtributo("versao=", "infCte").ToString(), -1);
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
    return true;
}

void TCTeR::LerInfCteComp() {
    if (Leitor.rExtrai(1, "infCteComp").empty()) return;
    CTe.infCteComp.chave = Texto(Leitor, Versao300() ? "chCTe" : "chave");
}

void TCTeR::LerInfCteAnu() {
    if (Leitor.rExtrai(1, "infCteAnu").empty()) return;
    CTe.infCteAnu.chCTe = Texto(Leitor, "chCte");
    CTe.infCteAnu.dEmi = Data(Leitor, "dEmi");
}

void TCTeR::LerAutXML() {
    LerLista(Leitor, 1, "autXML", CTe.autXML, [this](TautXMLCollectionItem& i) { i.CNPJCPF = Leitor.rCampoCNPJCPF(); });
}

void TCTeR::LerInfRespTec() {
    if (Leitor.rExtrai(1, "infRespTec").empty()) return;
    LerCampos(Leitor, CTe.infRespTec, CamposInfRespTec);
}

// Read from the whole text whether the document is signed or not, so an unsigned one gives empty values.
void TCTeR::LerAssinatura() {
    Leitor.Grupo = Leitor.Arquivo;
    GuardarAssinatura(CTe, Leitor);
}

void TCTeR::LerInfCTeSupl() {
    if (Leitor.rExtrai(1, "infCTeSupl").empty()) return;
    std::string qrCode = Texto(Leitor, "qrCodCTe");
    RemoverPrimeira(qrCode, "<![CDATA[");
    RemoverPrimeira(qrCode, "]]>");
    CTe.infCTeSupl.qrCodCTe = qrCode;
}

void TCTeR::LerProtCTe() {
    if (Leitor.rExtrai(1, "protCTe").empty()) return;
    LerCampos(Leitor, CTe.procCTe, CamposProtCTe);
    // The protocol's own Id and version are kept too, so that a processed document written again from the
    // model carries the protocol it was read with.
    CTe.procCTe.Id = Leitor.rAtributo("Id=", "infProt").ToString();
    CTe.procCTe.Versao = Leitor.rAtributo("versao=", "protCTe").ToString();
}

}  // namespace cte
