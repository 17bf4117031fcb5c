// Rows of the cargo, CT-e OS service, carried-document and previous-document sections of the CT-e INI format.

#include "fiscal/cte/pcteCTeIni.h"

namespace cte::ini {

namespace {

// Both the cargo units and the transport units take their seals from here; only the section prefix
// differs, lacUnidCarga or lacUnidTransp. The item type and the stop key nLacre are the same, so a
// change to the seal row reaches both lists at once.
TLista<TLacreCollectionItem> ListaLacres(const std::string& Prefixo) {
    return {.Prefixo = Prefixo,
            .ChaveParada = "nLacre",
            .Campos = {Texto("nLacre", &TLacreCollectionItem::nLacre)},
            .Uso = TUso::Leitura};
}

// Cargo units, of a transport unit or of a document, each with its seals.
TLista<TinfUnidCargaCollectionItem> ListaUnidCarga() {
    using U = TinfUnidCargaCollectionItem;
    // Used at two depths: under a transport unit and directly under a document. Since one row
    // serves both, a field added here is read in both places. A missing tpUnidCarga is taken as
    // code 1, so presence is judged by idUnidCarga, which has no such default.
    return {.Prefixo = "infUnidCarga",
            .ChaveParada = "idUnidCarga",
            .Campos = {Codigo("tpUnidCarga", &U::tpUnidCarga, TPar<TpcnUnidCarga>{UnidCargaToStr, StrToUnidCarga}, "1"),
                       Texto("idUnidCarga", &U::idUnidCarga), Real("qtdRat", &U::qtdRat)},
            .Filhas = {Filha(&U::lacUnidCarga, ListaLacres("lacUnidCarga"))},
            .Uso = TUso::Leitura};
}

// Transport units: their seals, then their cargo units.
TLista<TinfUnidTranspCollectionItem> ListaUnidTransp() {
    using T = TinfUnidTranspCollectionItem;
    // Reading goes three levels deep from here: unit, then cargo unit, then seal. The child lists
    // are built by value inside this row, so callers get a complete tree and need to keep nothing
    // else alive.
    return {
        .Prefixo = "infUnidTransp",
        .ChaveParada = "idUnidTransp",
        .Campos = {Codigo("tpUnidTransp", &T::tpUnidTransp, TPar<TpcnUnidTransp>{UnidTranspToStr, StrToUnidTransp},
                          "1"),
                   Texto("idUnidTransp", &T::idUnidTransp), Real("qtdRat", &T::qtdRat)},
        .Filhas = {Filha(&T::lacUnidTransp, ListaLacres("lacUnidTransp")), Filha(&T::infUnidCarga, ListaUnidCarga())},
        .Uso = TUso::Leitura};
}

// The units of any kind of document: the section names carry positions only, so the first NF, the first NF-e
// and the first other document all read infUnidTransp001....
template <class D>
TSubListas<D> UnidadesDoDocumento() {
    // D must have collections named infUnidTransp and infUnidCarga with these item types, or the
    // template does not compile. Both child lists are read only, so they add nothing to the
    // written file even where the document's own list is written.
    return {Filha(&D::infUnidTransp, ListaUnidTransp()), Filha(&D::infUnidCarga, ListaUnidCarga())};
}

}  // namespace

TCampos<TInfCarga> CamposInfCarga() {
    using C = TInfCarga;
    return {Decimal("vCarga", &C::vCarga), Texto("proPred", &C::proPred), Texto("xOutCat", &C::xOutCat),
            Decimal("vCargaAverb", &C::vCargaAverb)};
}

TLista<TInfQCollectionItem> ListaInfQ() {
    using Q = TInfQCollectionItem;
    // The values follow the member order of TLista: section prefix, stop key, fields. The members
    // left out keep their defaults, so this list has no child lists and no read-only mark.
    return {"infQ",
            "cUnid",
            {Codigo("cUnid", &Q::cUnid, TPar<TUnidMed>{UnidMedToStr, StrToUnidMed}, ""), Texto("tpMed", &Q::tpMed),
             Decimal("qCarga", &Q::qCarga)}};
}

TCampos<TinfServico> CamposInfServico() {
    return {Texto("xDescServ", &TinfServico::xDescServ), Decimal("qCarga", &TinfServico::qCarga)};
}

TLista<TinfDocRefCollectionItem> ListaInfDocRef() {
    using R = TinfDocRefCollectionItem;
    // An item takes one of two shapes: a chBPe key alone, or a document described by number,
    // series, date and value. SeVazia ties the second group to an empty chBPe. Because nDoc is the
    // stop key, chBPe must also stand as ChaveParadaSenao: an infDocRef001 holding only chBPe has
    // no nDoc and would otherwise end the list.
    return {.Prefixo = "infDocRef",
            .ChaveParada = "nDoc",
            .Campos = Juntar<R>({{Texto("chBPe", &R::chBPe)},
                                 SeVazia<R>("chBPe", {Texto("nDoc", &R::nDoc, TOutraChave{"chBPe"}),
                                                      Texto("serie", &R::serie), Texto("subserie", &R::subserie),
                                                      Data("dEmi", &R::dEmi), Decimal("vDoc", &R::vDoc)})}),
            .ChaveParadaSenao = "chBPe"};
}

TLista<TInfNFCollectionItem> ListaInfNF() {
    using N = TInfNFCollectionItem;
    // The stop key is mod, not nDoc, so an invoice is recognised by its model code even though
    // nRoma and nPed come first in the row. The key mod fills the member modelo. Of the fields,
    // only dPrev is marked as read only; the others have no mark of their own.
    return {
        .Prefixo = "infNF",
        .ChaveParada = "mod",
        .Campos = {Texto("nRoma", &N::nRoma), Texto("nPed", &N::nPed),
                   Codigo("mod", &N::modelo, TPar<TpcteModeloNF>{ModeloNFToStr, StrToModeloNF}, ""),
                   Texto("serie", &N::serie), Texto("nDoc", &N::nDoc), Data("dEmi", &N::dEmi), Decimal("vBC", &N::vBC),
                   Decimal("vICMS", &N::vICMS), Decimal("vBCST", &N::vBCST), Decimal("vST", &N::vST),
                   Decimal("vProd", &N::vProd), Decimal("vNF", &N::vNF), Inteiro("nCFOP", &N::nCFOP),
                   Decimal("nPeso", &N::nPeso), Texto("PIN", &N::PIN), Data("dPrev", &N::dPrev, TUso::Leitura)},
        .Filhas = UnidadesDoDocumento<N>()};
}

TLista<TInfNFeCollectionItem> ListaInfNFe() {
    using N = TInfNFeCollectionItem;
    // The access key is named chave in this section, while the CT-e lists use chCTe; the name is
    // part of the file format. As in the NF list, dPrev is read only.
    return {.Prefixo = "infNFe",
            .ChaveParada = "chave",
            .Campos = {Texto("chave", &N::chave), Texto("PIN", &N::PIN), Data("dPrev", &N::dPrev, TUso::Leitura)},
            .Filhas = UnidadesDoDocumento<N>()};
}

TLista<TInfOutrosCollectionItem> ListaInfOutros() {
    using O = TInfOutrosCollectionItem;
    // Here the whole list is read only, so dPrev needs no mark of its own as it does in the NF and
    // NF-e rows. tpDoc falls back to 00, which is why the list goes by nDoc to tell whether an
    // item is there.
    return {.Prefixo = "infOutros",
            .ChaveParada = "nDoc",
            .Campos = {Codigo("tpDoc", &O::tpDoc,
                              TPar<TpcteTipoDocumento>{TipoDocumentoCTeToStr, StrToTipoDocumentoCTe}, "00"),
                       Texto("descOutros", &O::descOutros), Texto("nDoc", &O::nDoc), Data("dEmi", &O::dEmi),
                       Decimal("vDocFisc", &O::vDocFisc), Data("dPrev", &O::dPrev)},
            .Filhas = UnidadesDoDocumento<O>(),
            .Uso = TUso::Leitura};
}

// Builds the issuer list of previous documents from the inside out: first the two kinds of
// document, paper and electronic, then the issuer that holds both.
TLista<TEmiDocAntCollectionItem> ListaEmiDocAnt() {
    using E = TEmiDocAntCollectionItem;
    using P = TIdDocAntPapCollectionItem;
    using Id = TIdDocAntCollectionItem;
    // Paper documents are looked for under idDocAntPap, with idDocAnt as the section name accepted
    // in its place. Files using either name therefore fill the same collection through the same
    // row.
    const TLista<P> Papel{.Prefixo = "idDocAntPap",
                          .ChaveParada = "nDoc",
                          .Campos = {Codigo("tpDoc", &P::tpDoc,
                                            TPar<TpcteTipoDocumentoAnterior>{TipoDocumentoAnteriorCTeToStr,
                                                                             StrToTipoDocumentoAnteriorCTe},
                                            ""),
                                     Texto("serie", &P::serie), Texto("subser", &P::subser), Texto("nDoc", &P::nDoc),
                                     Data("dEmi", &P::dEmi)},
                          .Uso = TUso::Leitura,
                          .SecaoLida = SenaoSecao("idDocAnt")};
    // An electronic document is fully identified by its key, so chCTe is both the only field and
    // the stop key. No alternative section name is given here, unlike the paper list.
    const TLista<TIdDocAntEleCollectionItem> Eletronicos{.Prefixo = "idDocAntEle",
                                                         .ChaveParada = "chCTe",
                                                         .Campos = {Texto("chCTe", &TIdDocAntEleCollectionItem::chCTe)},
                                                         .Uso = TUso::Leitura};
    // The model has a level, idDocAnt, that stands between the issuer and its documents. Each of
    // the two child lists names that level and its own collection within it, with paper attached
    // before electronic. DocAnt is the other section name accepted for the issuer, and xNome is
    // the key that must be there for an issuer to count.
    return {
        .Prefixo = "emiDocAnt",
        .ChaveParada = "xNome",
        .Campos = {Texto("CNPJCPF", &E::CNPJCPF), Texto("IE", &E::IE), Texto("UF", &E::UF), Texto("xNome", &E::xNome)},
        .Filhas = {FilhaEmItemNovo(&E::idDocAnt, &Id::idDocAntPap, Papel),
                   FilhaEmItemNovo(&E::idDocAnt, &Id::idDocAntEle, Eletronicos)},
        .Uso = TUso::Leitura,
        .SecaoLida = SenaoSecao("DocAnt")};
}

}  // namespace cte::ini
