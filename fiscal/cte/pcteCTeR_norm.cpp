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
#include "fiscal/cte/pcteCTeR_regras.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"

namespace cte {

using namespace leitura;

namespace {

const Campo<TinfServico> CamposInfServico[] = {
    Txt("xDescServ", &TinfServico::xDescServ),
    Moe("qCarga", &TinfServico::qCarga, tcDe4),
};

const Campo<TinfDocRefCollectionItem> CamposInfDocRef[] = {
    Esp("nDoc", &TinfDocRefCollectionItem::nDoc),         Txt("serie", &TinfDocRefCollectionItem::serie),
    Txt("subserie", &TinfDocRefCollectionItem::subserie), Dat("dEmi", &TinfDocRefCollectionItem::dEmi),
    Moe("vDoc", &TinfDocRefCollectionItem::vDoc),         Txt("chBPe", &TinfDocRefCollectionItem::chBPe),
};

const Campo<TInfCarga> CamposInfCarga[] = {
    Moe("vCarga", &TInfCarga::vCarga),
    Moe("vCargaAverb", &TInfCarga::vCargaAverb),
    Txt("proPred", &TInfCarga::proPred),
    Txt("xOutCat", &TInfCarga::xOutCat),
};

// The expected delivery date that the normal content adds after the shared document rows.
const Campo<TInfNFCollectionItem> PrevisaoNF[] = {Dat("dPrev", &TInfNFCollectionItem::dPrev)};
const Campo<TInfNFeCollectionItem> PrevisaoNFe[] = {Dat("dPrev", &TInfNFeCollectionItem::dPrev)};
const Campo<TInfOutrosCollectionItem> PrevisaoOutros[] = {Dat("dPrev", &TInfOutrosCollectionItem::dPrev)};

const Campo<TinfUnidTranspCollectionItem> CamposUnidTransp[] = {
    Cod<TinfUnidTranspCollectionItem>(
        "tpUnidTransp",
        [](TinfUnidTranspCollectionItem& g, const std::string& s) { g.tpUnidTransp = Codigo(StrToUnidTransp, s); }),
    Txt("idUnidTransp", &TinfUnidTranspCollectionItem::idUnidTransp),
};

const Campo<TinfUnidCargaCollectionItem> CamposUnidCarga[] = {
    Cod<TinfUnidCargaCollectionItem>(
        "tpUnidCarga",
        [](TinfUnidCargaCollectionItem& g, const std::string& s) { g.tpUnidCarga = Codigo(StrToUnidCarga, s); }),
    Txt("idUnidCarga", &TinfUnidCargaCollectionItem::idUnidCarga),
    Dbl("qtdRat", &TinfUnidCargaCollectionItem::qtdRat, tcDe2),
};

const Campo<TEmiDocAntCollectionItem> CamposEmiDocAnt[] = {
    Doc(&TEmiDocAntCollectionItem::CNPJCPF),
    Txt("IE", &TEmiDocAntCollectionItem::IE),
    Txt("UF", &TEmiDocAntCollectionItem::UF),
    Txt("xNome", &TEmiDocAntCollectionItem::xNome),
};

const Campo<TIdDocAntPapCollectionItem> CamposIdDocAntPap[] = {
    Cod<TIdDocAntPapCollectionItem>("tpDoc",
                                    [](TIdDocAntPapCollectionItem& g, const std::string& s) {
                                        g.tpDoc = Codigo(StrToTipoDocumentoAnteriorCTe, s);
                                    }),
    Txt("serie", &TIdDocAntPapCollectionItem::serie),
    Txt("subser", &TIdDocAntPapCollectionItem::subser),
    Txt("nDoc", &TIdDocAntPapCollectionItem::nDoc),
    Dat("dEmi", &TIdDocAntPapCollectionItem::dEmi),
};

const Campo<TSegCollectionItem> CamposSeg[] = {
    Cod<TSegCollectionItem>("respSeg",
                            [](TSegCollectionItem& g, const std::string& s) { g.respSeg = Codigo(StrToRspSegCTe, s); }),
    Txt("xSeg", &TSegCollectionItem::xSeg),
    Txt("nApol", &TSegCollectionItem::nApol),
    Txt("nAver", &TSegCollectionItem::nAver),
    Moe("vCarga", &TSegCollectionItem::vCarga),
};

const Campo<TPeriCollectionItem> CamposPeri[] = {
    Txt("nONU", &TPeriCollectionItem::nONU),
    Txt("xNomeAE", &TPeriCollectionItem::xNomeAE),
    Txt("xClaRisco", &TPeriCollectionItem::xClaRisco),
    Txt("grEmb", &TPeriCollectionItem::grEmb),
    Txt("qTotProd", &TPeriCollectionItem::qTotProd),
    Txt("qVolTipo", &TPeriCollectionItem::qVolTipo),
    Txt("pontoFulgor", &TPeriCollectionItem::pontoFulgor),
    Txt("qTotEmb", &TPeriCollectionItem::qTotEmb),
    Cod<TPeriCollectionItem>("uniAP",
                             [](TPeriCollectionItem& g, const std::string& s) { g.uniAP = Codigo(StrToUniMedCTe, s); }),
};

const Campo<TVeicNovosCollectionItem> CamposVeicNovos[] = {
    Txt("chassi", &TVeicNovosCollectionItem::chassi), Txt("cCor", &TVeicNovosCollectionItem::cCor),
    Txt("xCor", &TVeicNovosCollectionItem::xCor),     Txt("cMod", &TVeicNovosCollectionItem::cMod),
    Moe("vUnit", &TVeicNovosCollectionItem::vUnit),   Moe("vFrete", &TVeicNovosCollectionItem::vFrete),
};

// The invoice's values are read from the whole billing group.
const Campo<TFat> CamposFat[] = {
    Txt("nFat", &TFat::nFat),
    Moe("vOrig", &TFat::vOrig),
    Moe("vDesc", &TFat::vDesc),
    Moe("vLiq", &TFat::vLiq),
};

const Campo<TDupCollectionItem> CamposDup[] = {
    Txt("nDup", &TDupCollectionItem::nDup),
    Dat("dVenc", &TDupCollectionItem::dVenc),
    Moe("vDup", &TDupCollectionItem::vDup),
};

const Campo<TinfGTVeCompCollectionItem> CamposCompGTVe[] = {
    Cod<TinfGTVeCompCollectionItem>(
        "tpComp", [](TinfGTVeCompCollectionItem& g, const std::string& s) { g.tpComp = Codigo(StrToCompCTe, s); }),
    Moe("vComp", &TinfGTVeCompCollectionItem::vComp),
    Txt("xComp", &TinfGTVeCompCollectionItem::xComp),
};

const Campo<TTomaICMS> CamposTomaICMS[] = {
    Txt("refNFe", &TTomaICMS::refNFe),
    Txt("refCte", &TTomaICMS::refCte),
};

// The paper document's model is a text field: no code conversion.
const Campo<TRefNF> CamposRefNF[] = {
    Doc(&TRefNF::CNPJCPF),        Txt("mod", &TRefNF::modelo),
    Int("serie", &TRefNF::serie), Int("subserie", &TRefNF::subserie),
    Int("nro", &TRefNF::nro),     Moe("valor", &TRefNF::valor),
    Dat("dEmi", &TRefNF::dEmi),
};

// The unit code is the unit's ordinal itself, not a code of the unit table. The model keeps it in one byte, so a
// number that does not fit is refused instead of wrapping round to another unit.
TUnidMed UnidadeDeMedida(TLeitor& Leitor) {
    const int32_t codigo = TextoInteiro(Leitor, "cUnid");
    if (codigo < 0 || codigo > UINT8_MAX)
        throw EConvertError("Não foi possível converter o texto '" + std::to_string(codigo) +
                            "' da tag cUnid em unidade de medida");
    return static_cast<TUnidMed>(static_cast<uint8_t>(codigo));
}

// The apportioned quantity of a transport unit is its own qtdRat, the one written after its last cargo unit
// (each cargo unit has a qtdRat of its own). Read with either decimal mark, whatever the locale, then kept to
// four places; a text that is no number gives 0.
double QtdRatUnidTransp(const std::string& Unidade) {
    const int fimCarga = TLeitor::PosLast("</infUnidCarga>", Unidade);
    const int abre = TLeitor::PosLast("<qtdRat>", Unidade);
    const int fecha = TLeitor::PosLast("</qtdRat>", Unidade);
    if (fimCarga >= fecha || abre == 0) return 0;
    const size_t inicio = static_cast<size_t>(abre - 1) + 8;
    const size_t fim = static_cast<size_t>(fecha - 1);
    if (inicio > fim) return 0;
    return ArredondarDecimal(TextoParaDecimalDef(Unidade.substr(inicio, fim - inicio), 0), 4);
}

// The document's text without its transport units, so that only the cargo units carried by the document itself
// remain. A transport unit that is never closed takes the rest of the text with it.
std::string SemUnidadesDeTransporte(std::string Texto) {
    static const std::string abertura = "<infUnidTransp";
    static const std::string fechamento = "</infUnidTransp>";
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
    if (Leitor.rExtrai(1, "infCTeNorm").empty()) return;
    CTe.infCTeNorm.refCTeCanc = Texto(Leitor, "refCTeCanc");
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
    if (!Leitor.rExtrai(2, "infServico").empty()) LerCampos(Leitor, CTe.infCTeNorm.infServico, CamposInfServico);
}

void TCTeR::LerInfDocRef() {
    LerLista(Leitor, 2, "infDocRef", CTe.infCTeNorm.infDocRef,
             [this](auto& i) { LerCampos(Leitor, i, CamposInfDocRef); });
}

void TCTeR::LerInfCarga() {
    TInfCarga& carga = CTe.infCTeNorm.infCarga;
    if (Leitor.rExtrai(2, "infCarga").empty()) return;
    LerCampos(Leitor, carga, CamposInfCarga);
    LerLista(Leitor, 3, "infQ", carga.infQ, [this](TInfQCollectionItem& i) {
        i.cUnid = UnidadeDeMedida(Leitor);
        i.tpMed = Texto(Leitor, "tpMed");
        i.qCarga = Moeda(Leitor, "qCarga", tcDe4);
    });
}

void TCTeR::LerInfDoc() {
    TInfDoc& infDoc = CTe.infCTeNorm.infDoc;
    if (Leitor.rExtrai(2, "infDoc").empty()) return;
    LerLista(Leitor, 3, "infNF", infDoc.infNF, [this](TInfNFCollectionItem& i) {
        LerCampos(Leitor, i, CamposDocNF);
        LerCampos(Leitor, i, PrevisaoNF);
        LerUnidades(i);
    });
    LerLista(Leitor, 3, "infNFe", infDoc.infNFe, [this](TInfNFeCollectionItem& i) {
        LerCampos(Leitor, i, CamposDocNFe);
        LerCampos(Leitor, i, PrevisaoNFe);
        LerUnidades(i);
    });
    LerLista(Leitor, 3, "infOutros", infDoc.infOutros, [this](TInfOutrosCollectionItem& i) {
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
        LerLista(Leitor, Nivel, "infUnidCarga", Lista, [this, Nivel](TinfUnidCargaCollectionItem& c) {
            LerCampos(Leitor, c, CamposUnidCarga);
            LerLista(Leitor, Nivel + 1, "lacUnidCarga", c.lacUnidCarga,
                     [this](TLacreCollectionItem& l) { l.nLacre = Texto(Leitor, "nLacre"); });
        });
    };

    LerLista(Leitor, 4, "infUnidTransp", Item.infUnidTransp, [&](TinfUnidTranspCollectionItem& t) {
        LerCampos(Leitor, t, CamposUnidTransp);
        t.qtdRat = QtdRatUnidTransp(Leitor.Grupo);
        LerLista(Leitor, 5, "lacUnidTransp", t.lacUnidTransp,
                 [this](TLacreCollectionItem& l) { l.nLacre = Texto(Leitor, "nLacre"); });
        lerCarga(5, t.infUnidCarga);
    });

    // The item's own text is not needed any more; the direct cargo units are read from it without the
    // transport units, so that those inside them are not taken for the document's own.
    Leitor.Nivel[3] = SemUnidadesDeTransporte(Leitor.Nivel[3]);
    lerCarga(4, Item.infUnidCarga);
}

void TCTeR::LerDocAnt() {
    if (Leitor.rExtrai(2, "docAnt").empty()) return;
    const bool desde300 = Versao300();
    LerLista(Leitor, 3, "emiDocAnt", CTe.infCTeNorm.docAnt.emiDocAnt, [this, desde300](TEmiDocAntCollectionItem& e) {
        LerCampos(Leitor, e, CamposEmiDocAnt);
        LerLista(Leitor, 4, "idDocAnt", e.idDocAnt, [this, desde300](TIdDocAntCollectionItem& id) {
            LerLista(Leitor, 5, "idDocAntPap", id.idDocAntPap,
                     [this](TIdDocAntPapCollectionItem& p) { LerCampos(Leitor, p, CamposIdDocAntPap); });
            // The key moved from chave to chCTe with layout 3.00; each layout fills its own holder.
            LerLista(Leitor, 5, "idDocAntEle", id.idDocAntEle, [this, desde300](TIdDocAntEleCollectionItem& ele) {
                if (desde300)
                    ele.chCTe = Texto(Leitor, "chCTe");
                else
                    ele.chave = Texto(Leitor, "chave");
            });
        });
    });
}

void TCTeR::LerSeg() {
    LerLista(Leitor, 2, "seg", CTe.infCTeNorm.seg, [this](auto& i) { LerCampos(Leitor, i, CamposSeg); });
}

void TCTeR::LerPeri() {
    LerLista(Leitor, 2, "peri", CTe.infCTeNorm.peri, [this](auto& i) { LerCampos(Leitor, i, CamposPeri); });
}

void TCTeR::LerVeicNovos() {
    LerLista(Leitor, 2, "veicNovos", CTe.infCTeNorm.veicNovos,
             [this](auto& i) { LerCampos(Leitor, i, CamposVeicNovos); });
}

void TCTeR::LerCobr() {
    TCobr& cobr = CTe.infCTeNorm.cobr;
    if (Leitor.rExtrai(2, "cobr").empty()) return;
    LerCampos(Leitor, cobr.fat, CamposFat);
    LerLista(Leitor, 3, "dup", cobr.dup, [this](auto& i) { LerCampos(Leitor, i, CamposDup); });
}

void TCTeR::LerInfGTVe() {
    LerLista(Leitor, 2, "infGTVe", CTe.infCTeNorm.infGTVe, [this](TinfGTVeCollectionItem& g) {
        g.chCTe = Texto(Leitor, "chCTe");
        LerLista(Leitor, 3, "Comp", g.Comp, [this](auto& c) { LerCampos(Leitor, c, CamposCompGTVe); });
    });
}

void TCTeR::LerInfCteSub() {
    TInfCteSub& sub = CTe.infCTeNorm.infCteSub;
    if (Leitor.rExtrai(2, "infCteSub").empty()) return;
    sub.chCte = Texto(Leitor, "chCte");
    // The first refCteAnu of the group: the one of tomaNaoICMS too when the group has no other.
    if (Versao300()) sub.refCteAnu = Texto(Leitor, "refCteAnu");
    // Only a change of payer is stated; an absent indicator keeps what the model holds.
    if (const std::string indicador = Texto(Leitor, "indAlteraToma"); !indicador.empty())
        sub.indAlteraToma = Codigo(StrToIndicador, indicador);

    if (!Leitor.rExtrai(3, "tomaICMS").empty()) {
        LerCampos(Leitor, sub.tomaICMS, CamposTomaICMS);
        if (!Leitor.rExtrai(4, "refNF").empty()) LerCampos(Leitor, sub.tomaICMS.refNF, CamposRefNF);
    }
    if (!Leitor.rExtrai(3, "tomaNaoICMS").empty()) sub.tomaNaoICMS.refCteAnu = Texto(Leitor, "refCteAnu");
}

void TCTeR::LerInfGlobalizado() {
    if (!Leitor.rExtrai(2, "infGlobalizado").empty()) CTe.infCTeNorm.infGlobalizado.xObs = Texto(Leitor, "xObs");
}

void TCTeR::LerInfServVinc() {
    if (Leitor.rExtrai(2, "infServVinc").empty()) return;
    LerLista(Leitor, 3, "infCTeMultimodal", CTe.infCTeNorm.infServVinc.infCTeMultimodal,
             [this](TinfCTeMultimodalCollectionItem& i) { i.chCTeMultimodal = Texto(Leitor, "chCTeMultimodal"); });
}

}  // namespace cte
