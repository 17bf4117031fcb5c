// The documents of the MDF-e reader: per unloading municipality the CT-e, paper CT, NF-e, paper NF and
// transported MDF-e, each with its transport units, dangerous goods (3.00) and partial delivery (3.00, CT-e).
#include <cmath>

#include "fiscal/mdfe/pmdfeMDFeCampos.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/xml/LeitorLayout.h"
#include "platform/rtl/Decimal.h"

namespace mdfe {

using namespace ::leitura;

namespace {

namespace LInfDoc = layout::infDoc;

// The transport unit's own qtdRat follows its cargo units, which have one of the same name: it is the last
// qtdRat of the unit's group when that stands after the last cargo unit; otherwise (the last is a cargo unit's)
// 0. The number is kept to four places.
double QtdRatDaUnidade(const std::string& Grupo) {
    // The tags are searched as text because a read by name takes the first qtdRat of the group,
    // which belongs to a cargo unit whenever one is present.
    const std::string Abre = std::string("<") + LInfDoc::qtdRatUnidTransp.TAG + ">";
    const std::string Fecha = std::string("</") + LInfDoc::qtdRatUnidTransp.TAG + ">";
    const size_t fimCarga = Grupo.rfind(std::string("</") + LInfDoc::infUnidCarga.TAG + ">");
    // Abre and Fecha are the tags, abre and fecha their last positions; the names differ only in
    // case.
    const size_t abre = Grupo.rfind(Abre), fecha = Grupo.rfind(Fecha);
    // A missing tag, or a last opening tag with no closing tag after it, gives 0 and keeps the
    // length passed to substr from wrapping around.
    if (abre == std::string::npos || fecha == std::string::npos || fecha < abre) return 0;
    // A cargo unit that closes after the last qtdRat owns that value. With 1.5 in the cargo unit
    // and 2.5 after it, the cargo unit closes before the 2.5 and the result is 2.5; without the
    // 2.5, the last qtdRat is the 1.5 inside the cargo unit and the result is 0.
    if (fimCarga != std::string::npos && fimCarga > fecha) return 0;
    const double Valor = TextoParaDecimalDef(Grupo.substr(abre + Abre.size(), fecha - abre - Abre.size()), 0);
    // 12.34567 is scaled to 123456.7, rounded to 123457 and returned as 12.3457.
    return std::round(Valor * 10000) / 10000;
}

}  // namespace

// Walks down by level: infDoc at 1, municipalities at 2, documents at 3, their inner groups from 4
// on. The field helpers read from the group selected last, so each item takes its own fields
// before a nested group is selected. The layout version must already be known when this runs.
void TMDFeR::LerInfDoc() {
    if (Leitor.rExtrai(1, LInfDoc::Grupo).empty()) return;
    const bool v300 = Versao300();
    LerLista(Leitor, 2, LInfDoc::infMunDescarga, MDFe.infDoc.infMunDescarga, [&](TinfMunDescargaCollectionItem& mun) {
        mun.cMunDescarga = Inteiro(Leitor, LInfDoc::cMunDescarga);
        mun.xMunDescarga = Texto(Leitor, LInfDoc::xMunDescarga);
        // All five kinds of document are read whatever the issuer type or modal. The writer is
        // stricter: GerarDocumentos picks the kinds by tpEmit and modal, so a model read here may
        // be written back with fewer documents.
        LerLista(Leitor, 3, LInfDoc::infCTe, mun.infCTe, [&](TinfCTeCollectionItem& i) {
            i.chCTe = Texto(Leitor, LInfDoc::chCTe);
            i.SegCodBarra = Texto(Leitor, LInfDoc::SegCodBarra);
            if (v300) i.indReentrega = Texto(Leitor, LInfDoc::indReentrega);
            LerUnidades(4, i.infUnidTransp);
            LerPeri(4, i.peri);
            // Selecting this group replaces the CT-e as the current one, so it comes after the
            // CT-e's own fields. When it is absent the two quantities keep the values they had.
            if (v300 && !Leitor.rExtrai(4, LInfDoc::infEntregaParcial).empty()) {
                i.infEntregaParcial.qtdTotal = Moeda(Leitor, LInfDoc::qtdTotal);
                i.infEntregaParcial.qtdParcial = Moeda(Leitor, LInfDoc::qtdParcial);
            }
        });
        // Paper documents have no access key and no dangerous goods list, here as in the writer,
        // so LerPeri is not called for them.
        LerLista(Leitor, 3, LInfDoc::infCT, mun.infCT, [&](TinfCTCollectionItem& i) {
            i.nCT = Texto(Leitor, LInfDoc::nCT);
            i.serie = Inteiro(Leitor, LInfDoc::serieCT);
            i.subser = Inteiro(Leitor, LInfDoc::subser);
            i.dEmi = Data(Leitor, LInfDoc::dEmiCT);
            i.vCarga = Moeda(Leitor, LInfDoc::vCarga);
            LerUnidades(4, i.infUnidTransp);
        });
        LerLista(Leitor, 3, LInfDoc::infNFe, mun.infNFe, [&](TinfNFeCollectionItem& i) {
            i.chNFe = Texto(Leitor, LInfDoc::chNFe);
            i.SegCodBarra = Texto(Leitor, LInfDoc::SegCodBarraNFe);
            if (v300) i.indReentrega = Texto(Leitor, LInfDoc::indReentrega);
            LerUnidades(4, i.infUnidTransp);
            LerPeri(4, i.peri);
        });
        LerLista(Leitor, 3, LInfDoc::infNF, mun.infNF, [&](TinfNFCollectionItem& i) {
            i.CNPJ = Leitor.rCampo(tcStr, "CNPJ").ToString();
            i.UF = Texto(Leitor, LInfDoc::UFNF);
            // Written as text; a number that is none reads as 0.
            if (!TentarTextoParaInteiro(Texto(Leitor, LInfDoc::nNF), i.nNF)) i.nNF = 0;
            i.serie = Inteiro(Leitor, LInfDoc::serieNF);
            i.dEmi = Data(Leitor, LInfDoc::dEmiNF);
            i.vNF = Moeda(Leitor, LInfDoc::vNF);
            i.PIN = Inteiro(Leitor, LInfDoc::PIN);
            LerUnidades(4, i.infUnidTransp);
        });
        LerLista(Leitor, 3, LInfDoc::infMDFeTransp, mun.infMDFeTransp, [&](TinfMDFeTranspCollectionItem& i) {
            i.chMDFe = Texto(Leitor, LInfDoc::chMDFe);
            if (v300) i.indReentrega = Texto(Leitor, LInfDoc::indReentrega);
            LerUnidades(4, i.infUnidTransp);
            LerPeri(4, i.peri);
        });
    });
}

// Nivel is the level of the transport unit itself. Called with 4, it reads the unit's seals and
// cargo units at 5 and the cargo units' seals at 6.
void TMDFeR::LerUnidades(int Nivel, TinfUnidTranspCTeCollection& Unidades) {
    LerLista(Leitor, Nivel, LInfDoc::infUnidTransp, Unidades, [&](TinfUnidTranspCollectionItem& u) {
        u.tpUnidTransp = Codigo(StrToUnidTransp, Texto(Leitor, LInfDoc::tpUnidTransp));
        u.idUnidTransp = Texto(Leitor, LInfDoc::idUnidTransp);
        // Must stay ahead of the lists below: they select seals and cargo units, after which
        // Leitor.Grupo no longer holds the transport unit's text.
        u.qtdRat = QtdRatDaUnidade(Leitor.Grupo);
        LerLista(Leitor, Nivel + 1, LInfDoc::lacUnidTransp, u.lacUnidTransp,
                 [&](TlacresCollectionItem& l) { l.nLacre = Texto(Leitor, LInfDoc::nLacreUnidTransp); });
        LerLista(Leitor, Nivel + 1, LInfDoc::infUnidCarga, u.infUnidCarga, [&](TinfUnidCargaCollectionItem& c) {
            c.tpUnidCarga = Codigo(StrToUnidCarga, Texto(Leitor, LInfDoc::tpUnidCarga));
            c.idUnidCarga = Texto(Leitor, LInfDoc::idUnidCarga);
            // A plain read is enough here, because the selected group is one cargo unit and the
            // transport unit's qtdRat lies outside it.
            c.qtdRat = Moeda(Leitor, LInfDoc::qtdRatUnidCarga);
            LerLista(Leitor, Nivel + 2, LInfDoc::lacUnidCarga, c.lacUnidCarga,
                     [&](TlacresCollectionItem& l) { l.nLacre = Texto(Leitor, LInfDoc::nLacreUnidCarga); });
        });
    });
}

// Leaves the list untouched below layout 3.00. The CT-e's list layout also serves NF-e and
// transported MDF-e, which the writer writes through periOutros, so the two layouts have to agree
// on their tags.
void TMDFeR::LerPeri(int Nivel, TPeriCTeCollection& Peri) {
    if (!Versao300()) return;
    LerLista(Leitor, Nivel, LInfDoc::periCTe, Peri, [&](TPeriCollectionItem& p) {
        p.nONU = Texto(Leitor, LInfDoc::nONU);
        p.xNomeAE = Texto(Leitor, LInfDoc::xNomeAE);
        p.xClaRisco = Texto(Leitor, LInfDoc::xClaRisco);
        p.grEmb = Texto(Leitor, LInfDoc::grEmb);
        // Both quantities stay text and are not parsed, so they go back to the writer as they were
        // read.
        p.qTotProd = Texto(Leitor, LInfDoc::qTotProd);
        p.qVolTipo = Texto(Leitor, LInfDoc::qVolTipo);
    });
}

}  // namespace mdfe
