// Rows of the insurance, billing, GTV-e, substitution, complement and annulment sections of the CT-e INI format,
// and of its closing groups: downloaders, responsible technician and authorisation data.

#include "fiscal/cte/pcteCTeIni.h"

namespace cte::ini {

namespace {

// Shared by Seg and infSeg, so that a respSeg code converts in the same way whichever of the two
// sections holds it.
const TPar<TpcteRspSeg> ParRspSeg{RspSegCTeToStr, StrToRspSegCTe};

}  // namespace

TLista<TSegCollectionItem> ListaSeg() {
    using S = TSegCollectionItem;
    // Fills the same item type as ListaInfSeg but has no rows for nAver and vCarga, so those
    // members are neither read nor written through this list.
    return {"Seg",
            "respSeg",
            {Codigo("respSeg", &S::respSeg, ParRspSeg, ""), Texto("xSeg", &S::xSeg), Texto("nApol", &S::nApol)}};
}

TLista<TSegCollectionItem> ListaInfSeg() {
    using S = TSegCollectionItem;
    // The three first fields match ListaSeg and must be changed together with it; the endorsement
    // number and cargo value exist only in this section.
    return {"infSeg",
            "respSeg",
            {Codigo("respSeg", &S::respSeg, ParRspSeg, ""), Texto("xSeg", &S::xSeg), Texto("nApol", &S::nApol),
             Texto("nAver", &S::nAver), Decimal("vCarga", &S::vCarga)}};
}

TCampos<TFat> CamposCobr() {
    return {Texto("nFat", &TFat::nFat), Decimal("vOrig", &TFat::vOrig), Decimal("vDesc", &TFat::vDesc),
            Decimal("vLiq", &TFat::vLiq)};
}

TLista<TDupCollectionItem> ListaDup() {
    using D = TDupCollectionItem;
    // The closing true is ParaNoVazio, the flag ListaObservacoes sets by name: an empty nDup ends
    // the list just as a missing one does.
    return {"dup", "nDup", {Texto("nDup", &D::nDup), Data("dVenc", &D::dVenc), Decimal("vDup", &D::vDup)}, true};
}

TLista<TinfGTVeCollectionItem> ListaInfGTVe() {
    using C = TinfGTVeCompCollectionItem;
    // The stop key is the value vComp, not the type: tpComp falls back to code 0 when missing, so
    // it could not show that a component is absent.
    const TLista<C> Componentes{"infGTVeComp",
                                "vComp",
                                {Codigo("tpComp", &C::tpComp, TPar<TtpComp>{CompCTeToStr, StrToCompCTe}, "0"),
                                 Decimal("vComp", &C::vComp), Texto("xComp", &C::xComp)}};
    // The components belong to one GTV-e each, so they hang below the chCTe item as a child list
    // and are not a list of their own beside it.
    return {.Prefixo = "infGTVe",
            .ChaveParada = "chCTe",
            .Campos = {Texto("chCTe", &TinfGTVeCollectionItem::chCTe)},
            .Filhas = {Filha(&TinfGTVeCollectionItem::Comp, Componentes)}};
}

TCampos<TdetGTV> CamposDetGTV() { return {Quantidade("qCarga", &TdetGTV::qCarga)}; }

TLista<TinfEspecieCollectionItem> ListaInfEspecie() {
    using E = TinfEspecieCollectionItem;
    // Both codes fall back to 0, which leaves vEspecie as the key that proves an item exists. It
    // is declared with Quantidade, like qCarga of the detGTV group.
    return {"infEspecie",
            "vEspecie",
            {Codigo("tpEspecie", &E::tpEspecie, TPar<TEspecie>{EspecieCTeToStr, StrToEspecieCTe}, "0"),
             Quantidade("vEspecie", &E::vEspecie),
             Codigo("tpNumerario", &E::tpNumerario, TPar<TtpNumerario>{NumerarioCTeToStr, StrToNumerarioCTe}, "0"),
             Texto("xMoedaEstr", &E::xMoedaEstr)}};
}

TLista<TinfVeiculoCollectionItem> ListaInfVeiculo() {
    using V = TinfVeiculoCollectionItem;
    // The plate is the stop key, so a vehicle that has only UF or RNTRC filled in does not count
    // as an item.
    return {"infVeiculo", "placa", {Texto("placa", &V::placa), Texto("UF", &V::UF), Texto("RNTRC", &V::RNTRC)}};
}

TCampos<TInfCteSub> CamposInfCteSub() {
    using S = TInfCteSub;
    using R = TRefNF;
    // These keys sit in the same section as the rest of the group; the nesting exists only in the
    // model. The key CNPJ fills the member CNPJCPF, and mod is kept here as plain text, whereas
    // the invoice list converts it to a model code.
    const TCampos<R> NotaFiscal{Texto("CNPJ", &R::CNPJCPF),  Texto("mod", &R::modelo),
                                Inteiro("serie", &R::serie), Inteiro("subserie", &R::subserie),
                                Inteiro("nro", &R::nro),     Decimal("valor", &R::valor),
                                Data("dEmi", &R::dEmi)};
    // The annulment key of a payer who does not pay ICMS is also the group's own.
    const TCampo<S> refCteAnu{"refCteAnu", TUso::Leitura, {}, [](S& s, const TMemIniFile& Ini, const std::string& Sec) {
                                  // One key fills two members. With the key missing, ReadString
                                  // gives its default, an empty text, and both members are set to
                                  // it, so they agree after every read.
                                  s.tomaNaoICMS.refCteAnu = Ini.ReadString(Sec, "refCteAnu", "");
                                  s.refCteAnu = s.tomaNaoICMS.refCteAnu;
                              }};
    // SoLeitura marks the joined fields as read only in one place, so the single rows carry no
    // mark. The two nested calls to Dentro lead the invoice fields down through tomaICMS to refNF,
    // with refNFe and refCte placed around them in the same section.
    return SoLeitura(
        Juntar<S>({{Texto("chCte", &S::chCte),
                    Codigo("indAlteraToma", &S::indAlteraToma, TPar<TIndicador>{IndicadorToStr, StrToIndicador}, "0")},
                   Dentro(&S::tomaICMS, Juntar<TTomaICMS>({{Texto("refNFe", &TTomaICMS::refNFe)},
                                                           Dentro(&TTomaICMS::refNF, NotaFiscal),
                                                           {Texto("refCte", &TTomaICMS::refCte)}})),
                   {refCteAnu}}));
}

TCampos<TInfCteComp> CamposInfCteComp() {
    // The write function is left empty because the row is read only. It needs a reader of its own
    // since two key names lead to one member.
    return {{"chCte", TUso::Leitura, {}, [](TInfCteComp& c, const TMemIniFile& Ini, const std::string& Sec) {
                 // The inner call runs first and its result is the default of the outer one, so
                 // chCte wins over chave. With only chave present, its value is the one used.
                 const std::string Chave = Ini.ReadString(Sec, "chCte", Ini.ReadString(Sec, "chave", ""));
                 // When neither key gives a value, the member keeps what it already held and is
                 // not overwritten with an empty text.
                 if (!Chave.empty()) c.chave = Chave;
             }}};
}

TCampos<TInfCteAnu> CamposInfCteAnu() {
    // The key is spelled chCte while the member is chCTe; both rows are read only through
    // SoLeitura.
    return SoLeitura<TInfCteAnu>({Texto("chCte", &TInfCteAnu::chCTe), Data("dEmi", &TInfCteAnu::dEmi)});
}

TCampos<TProcCTe> CamposProcCTe() {
    using P = TProcCTe;
    // Protocol data goes out to the file and is not taken back from it, so each row is marked
    // Escrita. The empty texts and the 0 before that mark are the read defaults; they are there
    // only to reach the last parameter and have no part in writing.
    return {Codigo("tpAmb", &P::tpAmb, TPar<TpcnTipoAmbiente>{TipoAmbienteToStr, StrToTipoAmbiente}, "", TUso::Escrita),
            Texto("verAplic", &P::verAplic, "", TUso::Escrita),
            Texto("chCTe", &P::chCTe, "", TUso::Escrita),
            DataHora("dhRecbto", &P::dhRecbto, TUso::Escrita),
            Texto("nProt", &P::nProt, "", TUso::Escrita),
            Texto("digVal", &P::digVal, "", TUso::Escrita),
            Inteiro("cStat", &P::cStat, 0, TUso::Escrita),
            Texto("xMotivo", &P::xMotivo, "", TUso::Escrita)};
}

}  // namespace cte::ini
