// Rows of the document sections of the MDF-e INI format: each unloading municipality with its CT-e, NF-e and
// MDF-e, each document followed by its dangerous goods, its partial delivery (CT-e only) and its transport units,
// each unit by its seals and its cargo units, each cargo unit by its seals.

#include <algorithm>

#include "fiscal/mdfe/pmdfeMDFeIniCampos.h"

namespace mdfe::ini {

namespace {

// Innermost level of units, reached only through a transport unit. Its seals use the shared seal
// list under the prefix lacUnidCarga, which keeps them apart from the transport unit's
// lacUnidTransp sections.
TLista<TinfUnidCargaCollectionItem> ListaUnidCarga() {
    using U = TinfUnidCargaCollectionItem;
    return {
        .Prefixo = "infUnidCarga",
        .ChaveParada = "idUnidCarga",
        .Campos = {Texto("idUnidCarga", &U::idUnidCarga), Real("qtdRat", &U::qtdRat),
                   Codigo("tpUnidCarga", &U::tpUnidCarga, TPar<TpcnUnidCarga>{UnidCargaToStr, StrToUnidCarga}, "1")},
        .Filhas = {Filha(&U::lacUnidCarga, ListaLacres("lacUnidCarga"))}};
}

TLista<TinfUnidTranspCollectionItem> ListaUnidTransp() {
    using U = TinfUnidTranspCollectionItem;
    // The converter pair serves both directions, and the closing "1" is the code assumed on
    // reading when the type is missing. Seals come before cargo units because the children are
    // walked in the order given here.
    return {
        .Prefixo = "infUnidTransp",
        .ChaveParada = "idUnidTransp",
        .Campos = {Texto("idUnidTransp", &U::idUnidTransp), Real("qtdRat", &U::qtdRat),
                   Codigo("tpUnidTransp", &U::tpUnidTransp, TPar<TpcnUnidTransp>{UnidTranspToStr, StrToUnidTransp},
                          "1")},
        .Filhas = {Filha(&U::lacUnidTransp, ListaLacres("lacUnidTransp")), Filha(&U::infUnidCarga, ListaUnidCarga())}};
}

// Shared by all three kinds of document, with nothing in the prefix to tell whose goods they are;
// ConferirGruposDosDocumentos exists because of this. The quantities are plain text, so they pass
// through without numeric conversion.
TLista<TPeriCollectionItem> ListaPeri() {
    using P = TPeriCollectionItem;
    return {.Prefixo = "peri",
            .ChaveParada = "nONU",
            .Campos = {Texto("nONU", &P::nONU), Texto("xNomeAE", &P::xNomeAE), Texto("xClaRisco", &P::xClaRisco),
                       Texto("grEmb", &P::grEmb), Texto("qTotProd", &P::qTotProd), Texto("qVolTipo", &P::qVolTipo)}};
}

// Written for every CT-e, read only where its section is.
TSubLista<TinfCTeCollectionItem> EntregaParcial() {
    using E = TinfEntregaParcial;
    // Captured by value in both lambdas below, since they outlive this call; a reference to this
    // local would dangle.
    const TCampos<E> Campos{Decimal("qtdTotal", &E::qtdTotal), Decimal("qtdParcial", &E::qtdParcial)};
    return {[Campos](TMemIniFile& Ini, const TinfCTeCollectionItem& c, const std::string& Pos) {
                Gravar(Ini, "infEntregaParcial" + Pos, c.infEntregaParcial, Campos);
            },
            [Campos](const TMemIniFile& Ini, TinfCTeCollectionItem& c, const std::string& Pos) {
                // Without its section the document keeps the partial delivery values it already
                // holds.
                if (Ini.SectionExists("infEntregaParcial" + Pos))
                    Ler(Ini, "infEntregaParcial" + Pos, c.infEntregaParcial, Campos);
            }};
}

TLista<TinfCTeCollectionItem> ListaCTe() {
    using C = TinfCTeCollectionItem;
    // The partial delivery is a single record, not a list, so it joins the children through its
    // own pair of functions, between the dangerous goods and the transport units.
    return {.Prefixo = "infCTe",
            .ChaveParada = "chCTe",
            .Campos = {Texto("chCTe", &C::chCTe), Texto("SegCodBarra", &C::SegCodBarra),
                       Texto("indReentrega", &C::indReentrega)},
            .Filhas = {Filha(&C::peri, ListaPeri()), EntregaParcial(), Filha(&C::infUnidTransp, ListaUnidTransp())}};
}

TLista<TinfNFeCollectionItem> ListaNFe() {
    using N = TinfNFeCollectionItem;
    return {.Prefixo = "infNFe",
            .ChaveParada = "chNFe",
            .Campos = {Texto("chNFe", &N::chNFe), Texto("SegCodBarra", &N::SegCodBarra),
                       Texto("indReentrega", &N::indReentrega)},
            .Filhas = {Filha(&N::peri, ListaPeri()), Filha(&N::infUnidTransp, ListaUnidTransp())}};
}

TLista<TinfMDFeTranspCollectionItem> ListaMDFeTransp() {
    using M = TinfMDFeTranspCollectionItem;
    return {.Prefixo = "infMDFeTransp",
            .ChaveParada = "chMDFe",
            .Campos = {Texto("chMDFe", &M::chMDFe), Texto("indReentrega", &M::indReentrega)},
            .Filhas = {Filha(&M::peri, ListaPeri()), Filha(&M::infUnidTransp, ListaUnidTransp())}};
}

// The first group section of a document at position Posicao, "" for a document without groups.
template <class D>
std::string SecaoDosGrupos(const D& Documento, const std::string& Posicao) {
    // Dangerous goods are looked at first, so they give the name when a document has both groups.
    // Number 1 is enough, as any clash starts at the first section. Seals and cargo units need no
    // test of their own: they exist only beneath a transport unit.
    if (!Documento.peri.Empty()) return SecaoNumerada("peri" + Posicao, 1);
    if (!Documento.infUnidTransp.Empty()) return SecaoNumerada("infUnidTransp" + Posicao, 1);
    return "";
}

// Documents of each kind at position Indice of a municipality: how many, and the first group section of one.
template <class L>
void ContarDocumento(const L& Lista, int Indice, const std::string& Posicao, int& Tipos, std::string& Secao) {
    // A kind with fewer documents has none at this position and must not count towards the clash.
    if (Indice >= Lista.Count()) return;
    ++Tipos;
    // The first section found is kept, so the order of the calls decides which one the message
    // names.
    if (Secao.empty()) Secao = SecaoDosGrupos(Lista[Indice], Posicao);
}

}  // namespace

// Compares documents by position, not by key. With two CT-e and one NF-e in a municipality,
// position 1 holds two kinds and raises if either has groups; position 2 holds one kind and passes
// whatever it carries.
void ConferirGruposDosDocumentos(const TinfDoc& Doc) {
    for (int n = 0; n < Doc.infMunDescarga.Count(); ++n) {
        const auto& Mun = Doc.infMunDescarga[n];
        // The longest of the three lists sets the range; if all are empty it is 0 and the
        // municipality is skipped.
        const int Maior = std::max({Mun.infCTe.Count(), Mun.infNFe.Count(), Mun.infMDFeTransp.Count()});
        for (int m = 0; m < Maior; ++m) {
            // Builds the suffix from one-based numbers, municipality first: n = 1 and m = 0 stand
            // for municipality 2, document 1.
            const std::string Posicao = SecaoNumerada(SecaoNumerada("", n + 1), m + 1);
            int Tipos = 0;
            std::string Secao;
            ContarDocumento(Mun.infCTe, m, Posicao, Tipos, Secao);
            ContarDocumento(Mun.infNFe, m, Posicao, Tipos, Secao);
            ContarDocumento(Mun.infMDFeTransp, m, Posicao, Tipos, Secao);
            // Both conditions are needed: different kinds without groups have separate prefixes
            // and can share a position, and groups under a single kind have one owner.
            if (Tipos > 1 && !Secao.empty())
                throw EListaIni("Documentos de tipos diferentes na posição " + SecaoNumerada("", m + 1) +
                                " do município " + SecaoNumerada("", n + 1) + " dividiriam a seção " + Secao +
                                "; o formato INI não separa os grupos de cada um.");
        }
    }
}

TLista<TinfMunDescargaCollectionItem> ListaDescarga() {
    using D = TinfMunDescargaCollectionItem;
    // Designated initialisers must follow the declaration order of TLista, so ParaNoVazio has to
    // stay before Filhas. Building this description does not run the clash check; that is a
    // separate call on the whole document.
    return {.Prefixo = "DESC",
            .ChaveParada = "xMunDescarga",
            .Campos = {Inteiro("cMunDescarga", &D::cMunDescarga), Texto("xMunDescarga", &D::xMunDescarga)},
            .ParaNoVazio = true,
            .Filhas = {Filha(&D::infCTe, ListaCTe()), Filha(&D::infNFe, ListaNFe()),
                       Filha(&D::infMDFeTransp, ListaMDFeTransp())}};
}

}  // namespace mdfe::ini
