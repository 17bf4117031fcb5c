// The frame of the MDF-e reader: identifier and version, identification, issuer, the groups after the documents,
// the signature, the QR-code supplement and the authority's protocol.
#include "fiscal/mdfe/pmdfeMDFeR.h"

#include <algorithm>

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/mdfe/pmdfeMDFeCampos.h"
#include "fiscal/mdfe/pmdfeMDFeCampos_finais.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

using namespace ::leitura;

namespace {

namespace I = layout::ide;
namespace E = layout::enderEmit;

// Exactly "1" is set; any other text and absence are not.
template <auto Membro>
constexpr Campo<detalhe::GrupoDe<Membro>> Sim(const TCampoLayout& L) {
    using G = detalhe::GrupoDe<Membro>;
    // The member is a template argument, so the lambda captures nothing and the struct type is
    // derived from the member itself. "01" or "true" reads as tiNao. The row applies from version
    // 3.00 on.
    return Cod<G>(
        L, [](G& g, const std::string& s) { g.*Membro = s == "1" ? tiSim : tiNao; }, Quando::Desde300);
}

// Rows marked Desde300 depend on the version that LerIde passes along with this table, so the
// version must be known before the table is used.
const Campo<TIde> CamposIde[] = {
    Int(I::cUF, &TIde::cUF),
    Enu<&TIde::tpAmb, StrToTipoAmbiente>(I::tpAmb),
    Enu<&TIde::tpEmit, StrToTpEmitenteMDFe>(I::tpEmit),
    Enu<&TIde::tpTransp, StrToTransportadorMDFe>(I::tpTransp, Quando::Desde300),
    Txt(I::mod, &TIde::modelo),
    Int(I::serie, &TIde::serie),
    Int(I::nMDF, &TIde::nMDF),
    TxtInt(I::cMDF, &TIde::cMDF),
    Int(I::cDV, &TIde::cDV),
    Enu<&TIde::modal, StrToModalMDFe>(I::modal),
    DtH(I::dhEmi, &TIde::dhEmi),
    Enu<&TIde::tpEmis, StrToTipoEmissao>(I::tpEmis),
    Enu<&TIde::procEmi, StrToProcessoEmissao>(I::procEmi),
    Txt(I::verProc, &TIde::verProc),
    Txt(I::UFIni, &TIde::UFIni),
    Txt(I::UFFim, &TIde::UFFim),
    DtH(I::dhIniViagem, &TIde::dhIniViagem),
    Sim<&TIde::indCanalVerde>(I::indCanalVerde),
    Sim<&TIde::indCarregaPosterior>(I::indCarregaPosterior),
};

const Campo<Temit> CamposEmit[] = {
    Doc(&Temit::CNPJCPF),
    Txt(layout::emit::IE, &Temit::IE),
    Txt(layout::emit::xNome, &Temit::xNome),
    Txt(layout::emit::xFant, &Temit::xFant),
};

const Campo<TenderEmit> CamposEnderEmit[] = {
    Txt(E::xLgr, &TenderEmit::xLgr),       Txt(E::nro, &TenderEmit::nro),   Txt(E::xCpl, &TenderEmit::xCpl),
    Txt(E::xBairro, &TenderEmit::xBairro), Int(E::cMun, &TenderEmit::cMun), Txt(E::xMun, &TenderEmit::xMun),
    Int(E::CEP, &TenderEmit::CEP),         Txt(E::UF, &TenderEmit::UF),     Txt(E::fone, &TenderEmit::fone),
    Txt(E::email, &TenderEmit::email),
};

namespace S = layout::seg;
namespace PP = layout::prodPred;
namespace T = layout::tot;
namespace RT = layout::infRespTec;

// One table serves both the loading and the unloading place; LerFinais selects the group first,
// and that choice decides which place the tags belong to.
const Campo<TinfLocal> CamposLocal[] = {
    Int(PP::CEP, &TinfLocal::CEP),
    Dbl(PP::latitude, &TinfLocal::latitude),
    Dbl(PP::longitude, &TinfLocal::longitude),
};

const Campo<TprodPred> CamposProdPred[] = {
    Enu<&TprodPred::tpCarga, StrToCarga>(PP::tpCarga),
    Txt(PP::xProd, &TprodPred::xProd),
    Txt(PP::cEAN, &TprodPred::cEAN),
    Txt(PP::NCM, &TprodPred::NCM),
};

// Counts of both layouts are listed side by side, each with its own member, so no version test is
// needed: the tags a document lacks simply yield no count.
const Campo<Ttot> CamposTot[] = {
    Int(T::qCTe, &Ttot::qCTe),
    Int(T::qCT, &Ttot::qCT),
    Int(T::qNFe, &Ttot::qNFe),
    Int(T::qNF, &Ttot::qNF),
    Int(T::qMDFe, &Ttot::qMDFe),
    Moe(T::vCarga, &Ttot::vCarga),
    Enu<&Ttot::cUnid, StrToUnidMed>(T::cUnid),
    Moe(T::qCarga, &Ttot::qCarga),
};

const Campo<TinfRespTec> CamposInfRespTec[] = {
    Txt(RT::CNPJ, &TinfRespTec::CNPJ),     Txt(RT::xContato, &TinfRespTec::xContato),
    Txt(RT::email, &TinfRespTec::email),   Txt(RT::fone, &TinfRespTec::fone),
    Int(RT::idCSRT, &TinfRespTec::idCSRT), Txt(RT::hashCSRT, &TinfRespTec::hashCSRT),
};

namespace P = layout::protMDFe;
// LerProtocoloMDFe is the way into this table, so a row added here reaches every caller of that
// function.
const Campo<TProcMDFe> CamposProtMDFe[] = {
    Enu<&TProcMDFe::tpAmb, StrToTipoAmbiente>(P::tpAmb),
    Txt(P::verAplic, &TProcMDFe::verAplic),
    Txt(P::chMDFe, &TProcMDFe::chMDFe),
    DtH(P::dhRecbto, &TProcMDFe::dhRecbto),
    Txt(P::nProt, &TProcMDFe::nProt),
    Txt(P::digVal, &TProcMDFe::digVal),
    Int(P::cStat, &TProcMDFe::cStat),
    Txt(P::xMotivo, &TProcMDFe::xMotivo),
    Int(P::cMsg, &TProcMDFe::cMsg),
    Txt(P::xMsg, &TProcMDFe::xMsg),
};

// The elements a manifest, signed alone or processed, holds once.
constexpr const char* ElementosUnicos[] = {"MDFe",        "infMDFe",  "ide",      "emit",    "infModal",
                                           "infDoc",      "tot",      "prodPred", "infAdic", "infRespTec",
                                           "infMDFeSupl", "protMDFe", "infProt"};

// Compares against the ASCII digits directly, so the locale plays no part. "MDFe" and an empty
// text give false, "MDFe35" gives true.
bool TemDigito(const std::string& Texto) {
    return std::any_of(Texto.begin(), Texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the text holds the group Processado (an event the authority processed, kept beside the manifest) with
// the event registered: the cStat of its answer 135 or 136.
bool EventoRegistrado(TLeitor& Leitor, const char* Processado) {
    // The extraction also selects the group that later reads work on, so this call is needed for
    // more than its result. A text without the group counts as not registered.
    if (Leitor.rExtrai(1, Processado).empty()) return false;
    // The answer's own group is preferred, so that a cStat elsewhere in the event is not picked
    // up. If it is not found, the failed search has lost the selection, and the outer group is
    // extracted again to look for cStat there.
    if (Leitor.rExtrai(2, "retEventoMDFe").empty()) Leitor.rExtrai(1, Processado);
    const int64_t cStat = Leitor.rCampo(tcInt, "cStat").ToInt64();
    return cStat == 135 || cStat == 136;
}

// The text without its first CDATA opening and, after it, its first closing marker.
std::string SemCData(std::string Texto) {
    // Each marker is removed at most once, the opening one first. A wrapped "abc" first becomes
    // "abc" with the closing marker still attached, then "abc"; text with no marker comes back
    // unchanged.
    for (const char* Marca : {"<![CDATA[", "]]>"})
        if (const size_t p = Texto.find(Marca); p != std::string::npos) Texto.erase(p, std::string(Marca).size());
    return Texto;
}

}  // namespace

void LerProtocoloMDFe(TLeitor& Leitor, TProcMDFe& Protocolo) { LerCampos(Leitor, Protocolo, CamposProtMDFe); }

// Runs in a fixed order: take in and check the text, read the identifier and version, then go
// through the groups from identification to the closing ones. The steps share Leitor.Grupo, the
// piece of text being searched, and the version, which later steps use to choose between layouts.
// Failure is reported by exception only, so the result is never false.
bool TMDFeR::LerXml() {
    // The returned text replaces the original, so everything after this line searches the
    // converted text and not what the caller supplied.
    Leitor.Arquivo = ConteudoXMLExterno(Leitor.Arquivo, "MDF-e");
    // Searches take the first element of a tag, so a second ide or tot would otherwise go
    // unnoticed.
    RecusarElementosRepetidos(Leitor.Arquivo, ElementosUnicos);
    Leitor.Grupo = Leitor.Arquivo;
    // Offsets gathered by an earlier run of the same reader would otherwise be mixed with those of
    // this document.
    Leitor.Fusos.Limpar();

    MDFe.infMDFe.Id = Leitor.rAtributo("Id=", layout::infMDFe.TAG).ToString();
    if (!TemDigito(MDFe.infMDFe.Id)) throw EROZuException("Não encontrei o atributo: Id");
    // Point or comma, whatever the locale: the same rule as every decimal text of the system.
    MDFe.infMDFe.versao = TextoParaDecimalDef(Leitor.rAtributo("versao=", layout::infMDFe.TAG).ToString(), -1);
    // -1 is the default returned for a missing or non-numeric version, passed through unchanged,
    // so the exact comparison holds. A version written as -1 is refused as well.
    if (MDFe.infMDFe.versao == -1) throw EROZuException("Não encontrei o atributo: versao");

    LerIde();
    LerEmit();
    LerInfModal();
    LerInfDoc();
    LerFinais();
    // Copied last because groups up to the protocol add offsets while they are read. If a step
    // throws, the model does not receive them.
    MDFe.infMDFe.Fusos = Leitor.Fusos;
    return true;
}

void TMDFeR::LerIde() {
    // A missing group leaves Ide as it was, and its two lists are not searched for either.
    if (Leitor.rExtrai(1, I::Grupo).empty()) return;
    LerCampos(Leitor, MDFe.Ide, CamposIde, MDFe.infMDFe.versao);
    // The lists are searched at level 2, inside the ide group selected above, and the lambda reads
    // its fields from the item currently selected.
    LerLista(Leitor, 2, I::infMunCarrega, MDFe.Ide.infMunCarrega, [this](TinfMunCarregaCollectionItem& i) {
        i.cMunCarrega = Inteiro(Leitor, I::cMunCarrega);
        i.xMunCarrega = Texto(Leitor, I::xMunCarrega);
    });
    LerLista(Leitor, 2, I::infPercurso, MDFe.Ide.infPercurso,
             [this](TinfPercursoCollectionItem& i) { i.UFPer = Texto(Leitor, I::UFPer); });
}

void TMDFeR::LerEmit() {
    if (Leitor.rExtrai(1, layout::emit::Grupo).empty()) return;
    LerCampos(Leitor, MDFe.emit, CamposEmit);
    // The address is nested in emit, so it is looked for only after that group was found; without
    // it, enderEmit keeps its values.
    if (!Leitor.rExtrai(2, E::Grupo).empty()) LerCampos(Leitor, MDFe.emit.enderEmit, CamposEnderEmit);
}

void TMDFeR::LerFinais() {
    // Insurance and predominant product are read from version 3.00 on; the groups after this block
    // are read for both layouts.
    if (Versao300()) {
        LerLista(Leitor, 1, S::Lista, MDFe.seg, [this](TSegCollectionItem& i) {
            i.nApol = Texto(Leitor, S::nApol);
            // nAver is a repeated element holding the value itself, so the same tag both delimits
            // the item and names the field read from it.
            LerLista(Leitor, 2, S::nAver, i.aver,
                     [this](TAverCollectionItem& a) { a.nAver = Texto(Leitor, S::nAver); });
            // nApol and the endorsements are read before this point because selecting a subgroup
            // narrows the search to it. Separate selection also keeps the two CNPJ elements apart:
            // the one in infResp goes to CNPJCPF, the one in infSeg to CNPJ.
            if (!Leitor.rExtrai(2, S::infResp).empty()) {
                i.respSeg = Codigo(StrToRspSegMDFe, Texto(Leitor, S::respSeg));
                i.CNPJCPF = Leitor.rCampoCNPJCPF();
            }
            if (!Leitor.rExtrai(2, S::infSeg).empty()) {
                i.xSeg = Texto(Leitor, S::xSeg);
                i.CNPJ = Leitor.rCampo(tcStr, "CNPJ").ToString();
            }
        });
        if (!Leitor.rExtrai(1, PP::Grupo).empty()) {
            LerCampos(Leitor, MDFe.prodPred, CamposProdPred);
            // The levels follow the nesting: prodPred at 1, infLotacao at 2, the two places at 3.
            // The places are tried independently, so one may be present without the other.
            if (!Leitor.rExtrai(2, PP::infLotacao).empty()) {
                if (!Leitor.rExtrai(3, PP::infLocalCarrega).empty())
                    LerCampos(Leitor, MDFe.prodPred.infLocalCarrega, CamposLocal);
                if (!Leitor.rExtrai(3, PP::infLocalDescarrega).empty())
                    LerCampos(Leitor, MDFe.prodPred.infLocalDescarrega, CamposLocal);
            }
        }
    }
    if (!Leitor.rExtrai(1, T::Grupo).empty()) LerCampos(Leitor, MDFe.tot, CamposTot);
    LerLista(Leitor, 1, layout::lacres::Lista, MDFe.lacres,
             [this](TlacresCollectionItem& i) { i.nLacre = Texto(Leitor, layout::lacres::nLacre); });
    LerLista(Leitor, 1, layout::autXML::Lista, MDFe.autXML,
             [this](TautXMLCollectionItem& i) { i.CNPJCPF = Leitor.rCampoCNPJCPF(); });
    if (!Leitor.rExtrai(1, layout::infAdic::Grupo).empty()) {
        MDFe.infAdic.infAdFisco = Texto(Leitor, layout::infAdic::infAdFisco);
        MDFe.infAdic.infCpl = Texto(Leitor, layout::infAdic::infCpl);
    }
    if (!Leitor.rExtrai(1, RT::Grupo).empty()) LerCampos(Leitor, MDFe.infRespTec, CamposInfRespTec);

    // Read from the whole text whether the document is signed or not, so an unsigned one gives empty values.
    Leitor.Grupo = Leitor.Arquivo;
    // Groups from here on lie outside infMDFe, which is why the search was widened to the whole
    // text first.
    MDFe.signature.Ler(Leitor);
    if (!Leitor.rExtrai(1, layout::infMDFeSupl::Grupo).empty())
        MDFe.infMDFeSupl.qrCodMDFe = SemCData(Texto(Leitor, layout::infMDFeSupl::qrCodMDFe));
    // For a manifest signed alone there is no protocol group, and the protocol fields keep the
    // values they had.
    if (!Leitor.rExtrai(1, P::Grupo).empty()) {
        LerProtocoloMDFe(Leitor, MDFe.procMDFe);
        MDFe.procMDFe.Id = Leitor.rAtributo("Id", P::infProt.TAG).ToString();
    }
    // Both flags are assigned on every run, so a text without these groups resets them to false.
    // They come after the protocol because EventoRegistrado changes the selected group. The two
    // tests are independent and can both be true.
    MDFe.procMDFe.Cancelado = EventoRegistrado(Leitor, "procCancMDFe");
    MDFe.procMDFe.Encerrado = EventoRegistrado(Leitor, "procEncMDFe");
}

}  // namespace mdfe
