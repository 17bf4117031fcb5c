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

namespace L = layout::infDoc;

// The transport unit's own qtdRat follows its cargo units, which have one of the same name: it is the last
// qtdRat of the unit's group when that stands after the last cargo unit; otherwise (the last is a cargo unit's)
// 0. The number is kept to four places.
double QtdRatDaUnidade(const std::string& Grupo) {
    const std::string Abre = std::string("<") + L::qtdRatUnidTransp.TAG + ">";
    const std::string Fecha = std::string("</") + L::qtdRatUnidTransp.TAG + ">";
    const size_t fimCarga = Grupo.rfind(std::string("</") + L::infUnidCarga.TAG + ">");
    const size_t abre = Grupo.rfind(Abre), fecha = Grupo.rfind(Fecha);
    if (abre == std::string::npos || fecha == std::string::npos || fecha < abre) return 0;
    if (fimCarga != std::string::npos && fimCarga > fecha) return 0;
    const double Valor = TextoParaDecimalDef(Grupo.substr(abre + Abre.size(), fecha - abre - Abre.size()), 0);
    return std::round(Valor * 10000) / 10000;
}

}  // namespace

void TMDFeR::LerInfDoc() {
    if (Leitor.rExtrai(1, L::Grupo).empty()) return;
    const bool v300 = Versao300();
    LerLista(Leitor, 2, L::infMunDescarga, MDFe.infDoc.infMunDescarga, [&](TinfMunDescargaCollectionItem& mun) {
        mun.cMunDescarga = Inteiro(Leitor, L::cMunDescarga);
        mun.xMunDescarga = Texto(Leitor, L::xMunDescarga);
        LerLista(Leitor, 3, L::infCTe, mun.infCTe, [&](TinfCTeCollectionItem& i) {
            i.chCTe = Texto(Leitor, L::chCTe);
            i.SegCodBarra = Texto(Leitor, L::SegCodBarra);
            if (v300) i.indReentrega = Texto(Leitor, L::indReentrega);
            LerUnidades(4, i.infUnidTransp);
            LerPeri(4, i.peri);
            if (v300 && !Leitor.rExtrai(4, L::infEntregaParcial).empty()) {
                i.infEntregaParcial.qtdTotal = Moeda(Leitor, L::qtdTotal);
                i.infEntregaParcial.qtdParcial = Moeda(Leitor, L::qtdParcial);
            }
        });
        LerLista(Leitor, 3, L::infCT, mun.infCT, [&](TinfCTCollectionItem& i) {
            i.nCT = Texto(Leitor, L::nCT);
            i.serie = Inteiro(Leitor, L::serieCT);
            i.subser = Inteiro(Leitor, L::subser);
            i.dEmi = Data(Leitor, L::dEmiCT);
            i.vCarga = Moeda(Leitor, L::vCarga);
            LerUnidades(4, i.infUnidTransp);
        });
        LerLista(Leitor, 3, L::infNFe, mun.infNFe, [&](TinfNFeCollectionItem& i) {
            i.chNFe = Texto(Leitor, L::chNFe);
            i.SegCodBarra = Texto(Leitor, L::SegCodBarraNFe);
            if (v300) i.indReentrega = Texto(Leitor, L::indReentrega);
            LerUnidades(4, i.infUnidTransp);
            LerPeri(4, i.peri);
        });
        LerLista(Leitor, 3, L::infNF, mun.infNF, [&](TinfNFCollectionItem& i) {
            i.CNPJ = Leitor.rCampo(tcStr, "CNPJ").ToString();
            i.UF = Texto(Leitor, L::UFNF);
            // Written as text; a number that is none reads as 0.
            if (!TentarTextoParaInteiro(Texto(Leitor, L::nNF), i.nNF)) i.nNF = 0;
            i.serie = Inteiro(Leitor, L::serieNF);
            i.dEmi = Data(Leitor, L::dEmiNF);
            i.vNF = Moeda(Leitor, L::vNF);
            i.PIN = Inteiro(Leitor, L::PIN);
            LerUnidades(4, i.infUnidTransp);
        });
        LerLista(Leitor, 3, L::infMDFeTransp, mun.infMDFeTransp, [&](TinfMDFeTranspCollectionItem& i) {
            i.chMDFe = Texto(Leitor, L::chMDFe);
            if (v300) i.indReentrega = Texto(Leitor, L::indReentrega);
            LerUnidades(4, i.infUnidTransp);
            LerPeri(4, i.peri);
        });
    });
}

void TMDFeR::LerUnidades(int Nivel, TinfUnidTranspCTeCollection& Unidades) {
    LerLista(Leitor, Nivel, L::infUnidTransp, Unidades, [&](TinfUnidTranspCollectionItem& u) {
        u.tpUnidTransp = Codigo(StrToUnidTransp, Texto(Leitor, L::tpUnidTransp));
        u.idUnidTransp = Texto(Leitor, L::idUnidTransp);
        u.qtdRat = QtdRatDaUnidade(Leitor.Grupo);
        LerLista(Leitor, Nivel + 1, L::lacUnidTransp, u.lacUnidTransp,
                 [&](TlacresCollectionItem& l) { l.nLacre = Texto(Leitor, L::nLacreUnidTransp); });
        LerLista(Leitor, Nivel + 1, L::infUnidCarga, u.infUnidCarga, [&](TinfUnidCargaCollectionItem& c) {
            c.tpUnidCarga = Codigo(StrToUnidCarga, Texto(Leitor, L::tpUnidCarga));
            c.idUnidCarga = Texto(Leitor, L::idUnidCarga);
            c.qtdRat = Moeda(Leitor, L::qtdRatUnidCarga);
            LerLista(Leitor, Nivel + 2, L::lacUnidCarga, c.lacUnidCarga,
                     [&](TlacresCollectionItem& l) { l.nLacre = Texto(Leitor, L::nLacreUnidCarga); });
        });
    });
}

void TMDFeR::LerPeri(int Nivel, TPeriCTeCollection& Peri) {
    if (!Versao300()) return;
    LerLista(Leitor, Nivel, L::periCTe, Peri, [&](TPeriCollectionItem& p) {
        p.nONU = Texto(Leitor, L::nONU);
        p.xNomeAE = Texto(Leitor, L::xNomeAE);
        p.xClaRisco = Texto(Leitor, L::xClaRisco);
        p.grEmb = Texto(Leitor, L::grEmb);
        p.qTotProd = Texto(Leitor, L::qTotProd);
        p.qVolTipo = Texto(Leitor, L::qVolTipo);
    });
}

}  // namespace mdfe
