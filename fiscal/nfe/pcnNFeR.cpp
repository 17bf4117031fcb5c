#include "fiscal/nfe/pcnNFeR.h"

#include <string>

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/nfe/pcnNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

using namespace ::leitura;

namespace {

namespace I = layout::ide;
const Campo<TIde> CamposIde[] = {
    Int(I::cUF, &TIde::cUF),
    Int(I::cNF, &TIde::cNF),
    Txt(I::natOp, &TIde::natOp),
    Enu<&TIde::indPag, StrToIndicadorPagamento>(I::indPag),
    Int(I::mod, &TIde::modelo),
    Int(I::serie, &TIde::serie),
    Int(I::nNF, &TIde::nNF),
    Em(Quando::Desde300, DtH(I::dhEmi, &TIde::dEmi)),
    Em(Quando::Abaixo300, Dat(I::dEmi, &TIde::dEmi)),
    Em(Quando::Desde300, DtH(I::dhSaiEnt, &TIde::dSaiEnt)),
    Em(Quando::Abaixo300, Dat(I::dSaiEnt, &TIde::dSaiEnt)),
    Em(Quando::Abaixo300, Hor(I::hSaiEnt, &TIde::hSaiEnt)),
    Enu<&TIde::tpNF, StrToTipoNFe>(I::tpNF),
    Enu<&TIde::idDest, StrToDestinoOperacao>(I::idDest, Quando::Desde300),
    Int(I::cMunFG, &TIde::cMunFG),
    Enu<&TIde::tpImp, StrToTipoImpressao>(I::tpImp),
    Enu<&TIde::tpEmis, StrToTipoEmissao>(I::tpEmis),
    Int(I::cDV, &TIde::cDV),
    Enu<&TIde::tpAmb, StrToTipoAmbiente>(I::tpAmb),
    Enu<&TIde::finNFe, StrToFinalidadeNFe>(I::finNFe),
    Enu<&TIde::indFinal, StrToConsumidorFinal>(I::indFinal, Quando::Desde300),
    Enu<&TIde::indPres, StrToPresencaComprador>(I::indPres, Quando::Desde300),
    Enu<&TIde::indIntermed, StrToIndIntermed>(I::indIntermed, Quando::Desde400),
    Enu<&TIde::procEmi, StrToProcessoEmissao>(I::procEmi),
    Txt(I::verProc, &TIde::verProc),
    DtH(I::dhCont, &TIde::dhCont),
    Txt(I::xJust, &TIde::xJust),
};

// Every kind of reference is read from the NFref group itself, since it holds one kind only.
namespace R = layout::NFref;
namespace RNF = R::refNF;
namespace RNFP = R::refNFP;
namespace RECF = R::refECF;
const Campo<TRefNF> CamposRefNF[] = {
    Int(RNF::cUF, &TRefNF::cUF),    Esp(RNF::AAMM, &TRefNF::AAMM),   Esp(RNF::CNPJ, &TRefNF::CNPJ),
    Int(RNF::mod, &TRefNF::modelo), Int(RNF::serie, &TRefNF::serie), Int(RNF::nNF, &TRefNF::nNF),
};
const Campo<TRefNFP> CamposRefNFP[] = {
    Int(RNFP::cUF, &TRefNFP::cUF),
    Esp(RNFP::AAMM, &TRefNFP::AAMM),
    Doc(&TRefNFP::CNPJCPF),
    Esp(RNFP::IE, &TRefNFP::IE),
};
const Campo<TRefNFP> CamposRefNFPNumero[] = {Int(RNFP::serie, &TRefNFP::serie), Int(RNFP::nNF, &TRefNFP::nNF)};
const Campo<TRefECF> CamposRefECF[] = {
    Enu<&TRefECF::modelo, StrToECFModRef>(RECF::mod),
    Txt(RECF::nECF, &TRefECF::nECF),
    Txt(RECF::nCOO, &TRefECF::nCOO),
};

// Whether the group's tag stands in the NFref with any content.
bool Presente(TLeitor& Leitor, const TGrupoLayout& Grupo) {
    return !Trim(Bruto(Leitor, TCampoLayout{Grupo.ID, Grupo.TAG, tcEsp, 0, 0, 0, ""})).empty();
}

size_t ContarItens(std::string_view Documento, size_t Limite) {
    size_t itens = 0;
    for (size_t p = InicioDoElemento(Documento, "det"); p != std::string_view::npos && itens <= Limite;
         p = InicioDoElemento(Documento, "det", p + 1))
        ++itens;
    return itens;
}

// The elements a document, signed alone or processed, holds once.
constexpr const char* ElementosUnicos[] = {
    "NFe",  "infNFe",  "ide",     "emit",   "avulsa", "dest",       "retirada",   "entrega", "total",  "transp",
    "cobr", "infAdic", "exporta", "compra", "cana",   "infRespTec", "infNFeSupl", "protNFe", "infProt"};

// The layout admits at most 990 items: a document with more is refused before any of it is parsed or read. The
// markers are counted in the text as it came first (those inside comments or CDATA count too, so a count within
// the limit settles it), and only over the plain elements when that count passes the limit.
void RecusarItensDemais(std::string_view Documento) {
    constexpr size_t MaximoDeItens = 990;
    if (Documento.size() > TamanhoMaximoXMLExterno) return;  // refused next, for its size
    if (ContarItens(Documento, MaximoDeItens) <= MaximoDeItens ||
        ContarItens(RetirarComentariosXML(Documento), MaximoDeItens) <= MaximoDeItens)
        return;
    throw EROZuException("NF-e: mais de " + std::to_string(MaximoDeItens) + " itens; o leiaute admite até " +
                         std::to_string(MaximoDeItens));
}

}  // namespace

bool TNFeR::LerXml() {
    RecusarItensDemais(Leitor.Arquivo);
    Leitor.Arquivo = ConteudoXMLExterno(Leitor.Arquivo, "NF-e");
    RecusarElementosRepetidos(Leitor.Arquivo, ElementosUnicos);
    Leitor.Fusos.Limpar();
    LerEntrada();
    LerIde();
    LerEmit();
    LerAvulsa();
    LerDest();
    LerLocais();
    LerAutXML();
    LerItens();
    LerTotal();
    LerTransp();
    LerCobr();
    LerPag();
    LerIntermediario();
    LerInfAdic();
    LerExportaCompra();
    LerCana();
    LerInfRespTec();
    LerAssinatura();
    LerInfNFeSupl();
    LerProtNFe();
    NFe.infNFe.Fusos = Leitor.Fusos;
    return true;
}

// The first Id and versao from infNFe on, so that those of an enclosing nfeProc are passed over; a text without
// infNFe gives the first of the whole text.
void TNFeR::LerEntrada() {
    Leitor.Grupo = Leitor.Arquivo;
    NFe.infNFe.ID = Leitor.rAtributo("Id=", layout::infNFe.TAG).ToString();
    if (SomenteDigitos(NFe.infNFe.ID).empty()) throw EROZuException("Não encontrei o atributo: Id");
    const double versao = TextoParaDecimalDef(Leitor.rAtributo("versao=", layout::infNFe.TAG).ToString(), -1);
    if (versao == -1) throw EROZuException("Não encontrei o atributo: versao");
    NFe.infNFe.Versao = versao;
}

void TNFeR::LerIde() {
    if (Leitor.rExtrai(1, I::Grupo).empty()) return;
    LerCampos(Leitor, NFe.Ide, CamposIde, Versao());
    // A zero code is kept apart from a code not yet drawn.
    if (NFe.Ide.cNF == 0) NFe.Ide.cNF = -2;
    LerNFref();
}

void TNFeR::LerNFref() {
    Leitor.rExtrai(1, I::Grupo);
    LerLista(Leitor, 2, R::Lista, NFe.Ide.NFref, [this](TNFrefCollectionItem& Ref) {
        Ref.refNFe = Texto(Leitor, R::refNFe);
        if (Presente(Leitor, RNF::Grupo)) LerCampos(Leitor, Ref.RefNF, CamposRefNF);
        if (Presente(Leitor, RNFP::Grupo)) {
            LerCampos(Leitor, Ref.RefNFP, CamposRefNFP);
            // A text in the model, taken from the number: "04" becomes "4".
            Ref.RefNFP.modelo = std::to_string(Inteiro(Leitor, RNFP::mod));
            LerCampos(Leitor, Ref.RefNFP, CamposRefNFPNumero);
        }
        Ref.refCTe = Texto(Leitor, R::refCTe);
        LerCampos(Leitor, Ref.RefECF, CamposRefECF);
    });
}

}  // namespace nfe
