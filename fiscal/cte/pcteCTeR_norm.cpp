// The content of a normal CT-e, a substitute CT-e and a CT-e OS (infCTeNorm) for the CT-e reader: cargo, the
// documents carried with their transport and cargo units, previous documents, insurance, dangerous goods, new
// vehicles, billing, the referenced GTV-e, substitution, the global note and the linked services. The modal
// groups are in pcteCTeR_modais.cpp.
//
// Every group is the first element of its name anywhere inside infCTeNorm, whatever its nesting, so seg and peri
// also collect the elements of those names inside the modal groups.
#include "fiscal/cte/pcteCTeR.h"

#include <cstdint>

#include "fiscal/cte/pcteCTeR_enderecos.h"
#include "fiscal/xml/LeitorLayout.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"

namespace cte {

using namespace ::leitura;
using namespace linhas;

namespace {

const Campo<TinfServico> CamposInfServico[] = {
    Txt(layout::infServico::xDescServ, &TinfServico::xDescServ),
    Moe(layout::infServico::qCarga, &TinfServico::qCarga),
};

const Campo<TinfDocRefCollectionItem> CamposInfDocRef[] = {
    Esp(layout::infDocRef::nDoc, &TinfDocRefCollectionItem::nDoc),
    Txt(layout::infDocRef::serie, &TinfDocRefCollectionItem::serie),
    Txt(layout::infDocRef::subserie, &TinfDocRefCollectionItem::subserie),
    Dat(layout::infDocRef::dEmi, &TinfDocRefCollectionItem::dEmi),
    Moe(layout::infDocRef::vDoc, &TinfDocRefCollectionItem::vDoc),
    Txt(layout::infDocRef::chBPe, &TinfDocRefCollectionItem::chBPe),
};

const Campo<TInfCarga> CamposInfCarga[] = {
    Moe(layout::infCarga::vCarga, &TInfCarga::vCarga),
    Moe(layout::infCarga::vCargaAverb, &TInfCarga::vCargaAverb),
    Txt(layout::infCarga::proPred, &TInfCarga::proPred),
    Txt(layout::infCarga::xOutCat, &TInfCarga::xOutCat),
};

// The expected delivery date that the normal content adds after the shared document rows.
const Campo<TInfNFCollectionItem> PrevisaoNF[] = {Dat(layout::infDoc::infNF::dPrev, &TInfNFCollectionItem::dPrev)};
const Campo<TInfNFeCollectionItem> PrevisaoNFe[] = {Dat(layout::infDoc::infNFe::dPrev, &TInfNFeCollectionItem::dPrev)};
const Campo<TInfOutrosCollectionItem> PrevisaoOutros[] = {
    Dat(layout::infDoc::infOutros::dPrev, &TInfOutrosCollectionItem::dPrev)};

// The units' tags are alike under the three kinds of document; only their IDs differ.
constexpr const layout::TCamposUnidades& Unidades = layout::infDoc::infNF::Unidades;

const Campo<TinfUnidTranspCollectionItem> CamposUnidTransp[] = {
    Cod<TinfUnidTranspCollectionItem>(
        Unidades.tpUnidTransp,
        [](TinfUnidTranspCollectionItem& g, const std::string& s) { g.tpUnidTransp = Codigo(StrToUnidTransp, s); }),
    Txt(Unidades.idUnidTransp, &TinfUnidTranspCollectionItem::idUnidTransp),
};

const Campo<TinfUnidCargaCollectionItem> CamposUnidCarga[] = {
    Cod<TinfUnidCargaCollectionItem>(
        Unidades.UnidCarga.tpUnidCarga,
        [](TinfUnidCargaCollectionItem& g, const std::string& s) { g.tpUnidCarga = Codigo(StrToUnidCarga, s); }),
    Txt(Unidades.UnidCarga.idUnidCarga, &TinfUnidCargaCollectionItem::idUnidCarga),
    Dbl(Unidades.UnidCarga.qtdRat, &TinfUnidCargaCollectionItem::qtdRat),
};

const Campo<TEmiDocAntCollectionItem> CamposEmiDocAnt[] = {
    Doc(&TEmiDocAntCollectionItem::CNPJCPF),
    Txt(layout::docAnt::IE, &TEmiDocAntCollectionItem::IE),
    Txt(layout::docAnt::UF, &TEmiDocAntCollectionItem::UF),
    Txt(layout::docAnt::xNome, &TEmiDocAntCollectionItem::xNome),
};

const Campo<TIdDocAntPapCollectionItem> CamposIdDocAntPap[] = {
    Cod<TIdDocAntPapCollectionItem>(layout::docAnt::tpDoc,
                                    [](TIdDocAntPapCollectionItem& g, const std::string& s) {
                                        g.tpDoc = Codigo(StrToTipoDocumentoAnteriorCTe, s);
                                    }),
    Txt(layout::docAnt::serie, &TIdDocAntPapCollectionItem::serie),
    Txt(layout::docAnt::subser, &TIdDocAntPapCollectionItem::subser),
    Txt(layout::docAnt::nDoc, &TIdDocAntPapCollectionItem::nDoc),
    Dat(layout::docAnt::dEmi, &TIdDocAntPapCollectionItem::dEmi),
};

const Campo<TSegCollectionItem> CamposSeg[] = {
    Cod<TSegCollectionItem>(layout::seg::respSeg,
                            [](TSegCollectionItem& g, const std::string& s) { g.respSeg = Codigo(StrToRspSegCTe, s); }),
    Txt(layout::seg::xSeg, &TSegCollectionItem::xSeg),
    Txt(layout::seg::nApol, &TSegCollectionItem::nApol),
    Txt(layout::seg::nAver, &TSegCollectionItem::nAver),
    Moe(layout::seg::vCarga, &TSegCollectionItem::vCarga),
};

const Campo<TPeriCollectionItem> CamposPeri[] = {
    Txt(layout::peri::nONU, &TPeriCollectionItem::nONU),
    Txt(layout::peri::xNomeAE, &TPeriCollectionItem::xNomeAE),
    Txt(layout::peri::xClaRisco, &TPeriCollectionItem::xClaRisco),
    Txt(layout::peri::grEmb, &TPeriCollectionItem::grEmb),
    Txt(layout::peri::qTotProd, &TPeriCollectionItem::qTotProd),
    Txt(layout::peri::qVolTipo, &TPeriCollectionItem::qVolTipo),
    Txt(layout::peri::pontoFulgor, &TPeriCollectionItem::pontoFulgor),
    Txt(layout::peri::qTotEmb, &TPeriCollectionItem::qTotEmb),
    Cod<TPeriCollectionItem>(layout::peri::uniAP,
                             [](TPeriCollectionItem& g, const std::string& s) { g.uniAP = Codigo(StrToUniMedCTe, s); }),
};

const Campo<TVeicNovosCollectionItem> CamposVeicNovos[] = {
    Txt(layout::veicNovos::chassi, &TVeicNovosCollectionItem::chassi),
    Txt(layout::veicNovos::cCor, &TVeicNovosCollectionItem::cCor),
    Txt(layout::veicNovos::xCor, &TVeicNovosCollectionItem::xCor),
    Txt(layout::veicNovos::cMod, &TVeicNovosCollectionItem::cMod),
    Moe(layout::veicNovos::vUnit, &TVeicNovosCollectionItem::vUnit),
    Moe(layout::veicNovos::vFrete, &TVeicNovosCollectionItem::vFrete),
};

// The invoice's values are read from the whole billing group.
const Campo<TFat> CamposFat[] = {
    Txt(layout::cobr::nFat, &TFat::nFat),
    Moe(layout::cobr::vOrig, &TFat::vOrig),
    Moe(layout::cobr::vDesc, &TFat::vDesc),
    Moe(layout::cobr::vLiq, &TFat::vLiq),
};

const Campo<TDupCollectionItem> CamposDup[] = {
    Txt(layout::cobr::nDup, &TDupCollectionItem::nDup),
    Dat(layout::cobr::dVenc, &TDupCollectionItem::dVenc),
    Moe(layout::cobr::vDup, &TDupCollectionItem::vDup),
};

const Campo<TinfGTVeCompCollectionItem> CamposCompGTVe[] = {
    Cod<TinfGTVeCompCollectionItem>(
        layout::infGTVe::tpComp,
        [](TinfGTVeCompCollectionItem& g, const std::string& s) { g.tpComp = Codigo(StrToCompCTe, s); }),
    Moe(layout::infGTVe::vComp, &TinfGTVeCompCollectionItem::vComp),
    Txt(layout::infGTVe::xComp, &TinfGTVeCompCollectionItem::xComp),
};

const Campo<TTomaICMS> CamposTomaICMS[] = {
    Txt(layout::infCteSub::refNFe, &TTomaICMS::refNFe),
    Txt(layout::infCteSub::refCte, &TTomaICMS::refCte),
};

// The paper document's model is a text field: no code conversion.
const Campo<TRefNF> CamposRefNF[] = {
    Doc(&TRefNF::CNPJCPF),
    Txt(layout::infCteSub::mod, &TRefNF::modelo),
    Int(layout::infCteSub::serie, &TRefNF::serie),
    Int(layout::infCteSub::subserie, &TRefNF::subserie),
    Int(layout::infCteSub::nro, &TRefNF::nro),
    Moe(layout::infCteSub::valor, &TRefNF::valor),
    Dat(layout::infCteSub::dEmi, &TRefNF::dEmi),
};

// The unit code is the unit's ordinal itself, not a code of the unit table. The model keeps it in one byte, so a
// number that does not fit is refused instead of wrapping round to another unit.
TUnidMed UnidadeDeMedida(TLeitor& Leitor) {
    const TCampoLayout& cUnid = layout::infCarga::cUnid;
    const int32_t codigo = TextoInteiro(Leitor, cUnid);
    if (codigo < 0 || codigo > UINT8_MAX)
        throw EConvertError("Não foi possível converter o texto '" + std::to_string(codigo) + "' da tag " + cUnid.TAG +
                            " em unidade de medida");
    return static_cast<TUnidMed>(static_cast<uint8_t>(codigo));
}

// The apportioned quantity of a transport unit is its own qtdRat, the one written after its last cargo unit
// (each cargo unit has a qtdRat of its own). Read with either decimal mark, whatever the locale, then kept to
// four places; a text that is no number gives 0.
double QtdRatUnidTransp(const std::string& Unidade) {
    const std::string inicioQtdRat = std::string("<") + Unidades.qtdRat.TAG + ">";
    const int fimCarga = TLeitor::PosLast(std::string("</") + Unidades.UnidCarga.Grupo.TAG + ">", Unidade);
    const int abre = TLeitor::PosLast(inicioQtdRat, Unidade);
    const int fecha = TLeitor::PosLast(std::string("</") + Unidades.qtdRat.TAG + ">", Unidade);
    if (fimCarga >= fecha || abre == 0) return 0;
    const size_t inicio = static_cast<size_t>(abre - 1) + inicioQtdRat.size();
    const size_t fim = static_cast<size_t>(fecha - 1);
    if (inicio > fim) return 0;
    return ArredondarDecimal(TextoParaDecimalDef(Unidade.substr(inicio, fim - inicio), 0), 4);
}

// The document's text without its transport units, so that only the cargo units carried by the document itself
// remain. A transport unit that is never closed takes the rest of the text with it.
std::string SemUnidadesDeTransporte(std::string Texto) {
    static const std::string abertura = std::string("<") + Unidades.infUnidTransp.TAG;
    static const std::string fechamento = std::string("</") + Unidades.infUnidTransp.TAG + ">";
    size_t p = 0;
    while ((p = Texto.find(abertura, p)) != std::string::npos) {
        const size_t depois = p + abertura.size();
        if (depois < Texto.size() && Texto[depois] != '>' && Texto[depois] != ' ' && Texto[depois] != ':') {
            p = depois;
            continue;
        }
        const size_t fim = Texto.find(fechamento, depois);
        Texto.erase(p, fim == std::string::npos ? std::string::npos : fim + fechamento.size() - p);
    }
    return Texto;
}

}  // namespace

void TCTeR::LerInfCTeNorm() {
    namespace L = layout::infCTeNorm;
    if (Leitor.rExtrai(1, L::Grupo).empty()) return;
    CTe.infCTeNorm.refCTeCanc = Texto(Leitor, L::refCTeCanc);
    LerInfServico();
    LerInfDocRef();
    LerInfCarga();
    LerInfDoc();
    LerDocAnt();
    LerSeg();
    LerRodo();
    LerRodoOS();
    LerAereo();
    LerAquav();
    LerFerrov();
    LerDuto();
    LerMultimodal();
    LerPeri();
    LerVeicNovos();
    LerCobr();
    LerInfGTVe();
    LerInfCteSub();
    LerInfGlobalizado();
    LerInfServVinc();
}

void TCTeR::LerInfServico() {
    if (!Leitor.rExtrai(2, layout::infServico::Grupo).empty())
        LerCampos(Leitor, CTe.infCTeNorm.infServico, CamposInfServico);
}

void TCTeR::LerInfDocRef() {
    LerLista(Leitor, 2, layout::infDocRef::Lista, CTe.infCTeNorm.infDocRef,
             [this](auto& i) { LerCampos(Leitor, i, CamposInfDocRef); });
}

void TCTeR::LerInfCarga() {
    namespace L = layout::infCarga;
    TInfCarga& carga = CTe.infCTeNorm.infCarga;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;
    LerCampos(Leitor, carga, CamposInfCarga);
    LerLista(Leitor, 3, L::infQ, carga.infQ, [this](TInfQCollectionItem& i) {
        i.cUnid = UnidadeDeMedida(Leitor);
        i.tpMed = Texto(Leitor, L::tpMed);
        i.qCarga = Moeda(Leitor, L::qCarga);
    });
}

void TCTeR::LerInfDoc() {
    namespace L = layout::infDoc;
    TInfDoc& infDoc = CTe.infCTeNorm.infDoc;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;
    LerLista(Leitor, 3, L::infNF::Lista, infDoc.infNF, [this](TInfNFCollectionItem& i) {
        LerCampos(Leitor, i, CamposDocNF);
        LerCampos(Leitor, i, PrevisaoNF);
        LerUnidades(i);
    });
    LerLista(Leitor, 3, L::infNFe::Lista, infDoc.infNFe, [this](TInfNFeCollectionItem& i) {
        LerCampos(Leitor, i, CamposDocNFe);
        LerCampos(Leitor, i, PrevisaoNFe);
        LerUnidades(i);
    });
    LerLista(Leitor, 3, L::infOutros::Lista, infDoc.infOutros, [this](TInfOutrosCollectionItem& i) {
        LerCampos(Leitor, i, CamposDocOutros);
        LerCampos(Leitor, i, PrevisaoOutros);
        LerUnidades(i);
    });
}

// The units of the document item at level 3: its transport units, each with its seals and cargo units, and the
// cargo units the document carries directly. Both kinds are kept when a document has both.
template <class Documento>
void TCTeR::LerUnidades(Documento& Item) {
    auto lerCarga = [this](int Nivel, TinfUnidCargaCollection& Lista) {
        const layout::TCamposUnidCarga& U = Unidades.UnidCarga;
        LerLista(Leitor, Nivel, U.Grupo, Lista, [this, Nivel, &U](TinfUnidCargaCollectionItem& c) {
            LerCampos(Leitor, c, CamposUnidCarga);
            LerLista(Leitor, Nivel + 1, U.lacUnidCarga, c.lacUnidCarga,
                     [this, &U](TLacreCollectionItem& l) { l.nLacre = Texto(Leitor, U.nLacre); });
        });
    };

    LerLista(Leitor, 4, Unidades.infUnidTransp, Item.infUnidTransp, [&](TinfUnidTranspCollectionItem& t) {
        LerCampos(Leitor, t, CamposUnidTransp);
        t.qtdRat = QtdRatUnidTransp(Leitor.Grupo);
        LerLista(Leitor, 5, Unidades.lacUnidTransp, t.lacUnidTransp,
                 [this](TLacreCollectionItem& l) { l.nLacre = Texto(Leitor, Unidades.nLacre); });
        lerCarga(5, t.infUnidCarga);
    });

    // The item's own text is not needed any more; the direct cargo units are read from it without the
    // transport units, so that those inside them are not taken for the document's own.
    Leitor.Nivel.Definir(3, SemUnidadesDeTransporte(Leitor.Nivel[3]));
    lerCarga(4, Item.infUnidCarga);
}

void TCTeR::LerDocAnt() {
    namespace L = layout::docAnt;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;
    const bool desde300 = Versao300();
    LerLista(Leitor, 3, L::emiDocAnt, CTe.infCTeNorm.docAnt.emiDocAnt, [this, desde300](TEmiDocAntCollectionItem& e) {
        LerCampos(Leitor, e, CamposEmiDocAnt);
        LerLista(Leitor, 4, L::idDocAnt, e.idDocAnt, [this, desde300](TIdDocAntCollectionItem& id) {
            LerLista(Leitor, 5, L::idDocAntPap, id.idDocAntPap,
                     [this](TIdDocAntPapCollectionItem& p) { LerCampos(Leitor, p, CamposIdDocAntPap); });
            // The key moved from chave to chCTe with layout 3.00; each layout fills its own holder.
            LerLista(Leitor, 5, L::idDocAntEle, id.idDocAntEle, [this, desde300](TIdDocAntEleCollectionItem& ele) {
                if (desde300)
                    ele.chCTe = Texto(Leitor, L::chCTe);
                else
                    ele.chave = Texto(Leitor, L::chaveV200);
            });
        });
    });
}

void TCTeR::LerSeg() {
    LerLista(Leitor, 2, layout::seg::Lista, CTe.infCTeNorm.seg, [this](auto& i) { LerCampos(Leitor, i, CamposSeg); });
}

void TCTeR::LerPeri() {
    LerLista(Leitor, 2, layout::peri::Lista, CTe.infCTeNorm.peri,
             [this](auto& i) { LerCampos(Leitor, i, CamposPeri); });
}

void TCTeR::LerVeicNovos() {
    LerLista(Leitor, 2, layout::veicNovos::Lista, CTe.infCTeNorm.veicNovos,
             [this](auto& i) { LerCampos(Leitor, i, CamposVeicNovos); });
}

void TCTeR::LerCobr() {
    TCobr& cobr = CTe.infCTeNorm.cobr;
    if (Leitor.rExtrai(2, layout::cobr::Grupo).empty()) return;
    LerCampos(Leitor, cobr.fat, CamposFat);
    LerLista(Leitor, 3, layout::cobr::dup, cobr.dup, [this](auto& i) { LerCampos(Leitor, i, CamposDup); });
}

void TCTeR::LerInfGTVe() {
    namespace L = layout::infGTVe;
    LerLista(Leitor, 2, L::Lista, CTe.infCTeNorm.infGTVe, [this](TinfGTVeCollectionItem& g) {
        g.chCTe = Texto(Leitor, L::chCTe);
        LerLista(Leitor, 3, L::Comp, g.Comp, [this](auto& c) { LerCampos(Leitor, c, CamposCompGTVe); });
    });
}

void TCTeR::LerInfCteSub() {
    namespace L = layout::infCteSub;
    TInfCteSub& sub = CTe.infCTeNorm.infCteSub;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;
    sub.chCte = Texto(Leitor, L::chCte);
    // The first refCteAnu of the group: the one of tomaNaoICMS too when the group has no other.
    if (Versao300()) sub.refCteAnu = Texto(Leitor, L::refCteAnu);
    // Only a change of payer is stated; an absent indicator keeps what the model holds.
    if (const std::string indicador = Texto(Leitor, L::indAlteraToma); !indicador.empty())
        sub.indAlteraToma = Codigo(StrToIndicador, indicador);

    if (!Leitor.rExtrai(3, L::tomaICMS).empty()) {
        LerCampos(Leitor, sub.tomaICMS, CamposTomaICMS);
        if (!Leitor.rExtrai(4, L::refNF).empty()) LerCampos(Leitor, sub.tomaICMS.refNF, CamposRefNF);
    }
    if (!Leitor.rExtrai(3, L::tomaNaoICMS).empty()) sub.tomaNaoICMS.refCteAnu = Texto(Leitor, L::tomaNaoICMS_refCteAnu);
}

void TCTeR::LerInfGlobalizado() {
    namespace L = layout::infGlobalizado;
    if (!Leitor.rExtrai(2, L::Grupo).empty()) CTe.infCTeNorm.infGlobalizado.xObs = Texto(Leitor, L::xObs);
}

void TCTeR::LerInfServVinc() {
    namespace L = layout::infServVinc;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;
    LerLista(Leitor, 3, L::infCTeMultimodal, CTe.infCTeNorm.infServVinc.infCTeMultimodal,
             [this](TinfCTeMultimodalCollectionItem& i) { i.chCTeMultimodal = Texto(Leitor, L::chCTeMultimodal); });
}

}  // namespace cte
