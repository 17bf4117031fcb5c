// Rows of the modal sections of the CT-e INI format: road (with the CT-e OS road group), air, waterway, rail,
// pipeline, dangerous goods and new vehicles. Only the road groups are written.

#include "fiscal/cte/pcteCTeIni.h"
#include "fiscal/xml/LeitorLayout.h"

namespace cte::ini {

namespace {

// Used for the owners of both vehicle lists, so their owner types convert alike.
const TPar<TpcteProp> ParProp{TpPropToStr, StrToTpProp};

// A vehicle of the road group, read only; its owner's state and type fall back to the vehicle's own keys.
TLista<TVeicCollectionItem> ListaVeic() {
    using V = TVeicCollectionItem;
    using P = TProp;
    // Owner and vehicle share one section, hence the prefixed keys PropUF and ProptpProp. With
    // UF=SP and no PropUF, the owner's state is SP too. The key tpProp serves two enumerations:
    // the vehicle reads it as TpcteTipoPropriedade, and the owner, when ProptpProp is missing,
    // reads the same text through ParProp.
    return {.Prefixo = "veic",
            .ChaveParada = "RENAVAM",
            .Campos = Juntar<V>(
                {{Texto("cInt", &V::cInt), Texto("RENAVAM", &V::RENAVAM), Texto("placa", &V::placa),
                  Inteiro("tara", &V::tara), Inteiro("capKG", &V::capKG), Inteiro("capM3", &V::capM3),
                  Codigo("tpProp", &V::tpProp,
                         TPar<TpcteTipoPropriedade>{TipoPropriedadeCTeToStr, StrToTipoPropriedadeCTe}, ""),
                  Codigo("tpVeic", &V::tpVeic, TPar<TpcteTipoVeiculo>{TipoVeiculoCTeToStr, StrToTipoVeiculoCTe}, ""),
                  Codigo("tpRod", &V::tpRod, TPar<TpcteTipoRodado>{TipoRodadoToStr, StrToTipoRodado}, ""),
                  Codigo("tpCar", &V::tpCar, TPar<TpcteTipoCarroceria>{TipoCarroceriaToStr, StrToTipoCarroceria}, ""),
                  Texto("UF", &V::UF)},
                 Dentro(&V::Prop,
                        TCampos<P>{Texto("CNPJ", &P::CNPJCPF), Texto("RNTRC", &P::RNTRC), Texto("xNome", &P::xNome),
                                   Texto("IE", &P::IE), Texto("PropUF", &P::UF, TOutraChave{"UF"}),
                                   Codigo("ProptpProp", &P::tpProp, ParProp, TOutraChave{"tpProp"})})}),
            .Uso = TUso::Leitura};
}

// The one vehicle of a CT-e OS; ProptpProp, read after tpProp, decides the owner's type.
TLista<TVeicOS> ListaVeicOS() {
    using V = TVeicOS;
    using P = TPropOS;
    // The last two rows fill one member, and their order matters: tpProp sets it, then ProptpProp
    // sets it again and, when missing, falls back to tpProp so the first value is not lost. Only
    // the tpProp row takes part in writing, which keeps the second key out of the file. This list
    // has no read-only mark, because GravarRodoOS uses its fields.
    return {
        "veic", "placa",
        Juntar<V>(
            {{Texto("placa", &V::placa), Texto("RENAVAM", &V::RENAVAM), Texto("UF", &V::UF)},
             Dentro(&V::prop,
                    TCampos<P>{Texto("CNPJCPF", &P::CNPJCPF), Texto("TAF", &P::TAF),
                               Texto("NroRegEstadual", &P::NroRegEstadual), Texto("xNome", &P::xNome),
                               Texto("IE", &P::IE), Texto("propUF", &P::UF), Codigo("tpProp", &P::tpProp, ParProp, ""),
                               Codigo("ProptpProp", &P::tpProp, ParProp, TOutraChave{"tpProp"}, TUso::Leitura)})})};
}

TCampos<TinfFretamento> CamposInfFretamento() {
    using F = TinfFretamento;
    // A missing tpFretamento counts as code 1, so reading this group where its section does not
    // exist would still set a value. LerRodoOS guards against that.
    return {Codigo("tpFretamento", &F::tpFretamento, TPar<TtpFretamento>{FretamentoCTeToStr, StrToFretamentoCTe}, "1"),
            DataHora("dhViagem", &F::dhViagem)};
}

// The handling codes of the air group: keys cInfManu001, cInfManu002, ... of the section itself.
TCampo<TNatCarga> CodigosManuseio() {
    // One row that reads a whole run of keys, which lets a repeated key take its place in an
    // ordinary field table.
    return {"cInfManu", TUso::Leitura, {}, [](TNatCarga& n, const TMemIniFile& Ini, const std::string& Sec) {
                // MaximoItens(3) bounds the numbering, so the loop ends even when no number is
                // missing.
                for (int i = 1; i <= MaximoItens(3); ++i) {
                    // Numbers must be consecutive: with cInfManu001, 002 and 004 present, the loop
                    // stops at 003 and takes two codes. Inside the loop Codigo is the value read
                    // and hides the function of the same name that builds fields.
                    const auto Codigo = LerMarcadorIni(Ini, Sec, SecaoNumerada("cInfManu", i));
                    if (!Codigo) break;
                    bool ok = false;
                    // The right side is evaluated first, so the text is converted before the new
                    // item is added to the collection.
                    n.cinfManu.New().nInfManu = StrToInfManuCTe(ok, *Codigo);
                }
            }};
}

// A wagon's number is taken as a plain integer: a value that is none stops the reading with a conversion error.
TCampo<TDetVagCollectionItem> NumeroVagao() {
    return {"nVag", TUso::Leitura, {}, [](TDetVagCollectionItem& v, const TMemIniFile& Ini, const std::string& Sec) {
                v.nVag = leitura::TextoParaInteiro(Ini.ReadString(Sec, "nVag", ""));
            }};
}

}  // namespace

TCampos<TRodo> CamposRodo() {
    using R = TRodo;
    // CIOT is read but not written from this section. Its empty default has to be given so that
    // the usage mark can follow.
    return {Texto("RNTRC", &R::RNTRC), Data("dPrev", &R::dPrev),
            Codigo("lota", &R::lota, TPar<TpcteLotacao>{LotacaoCTeToStr, StrToLotacaoCTe}, ""),
            Texto("CIOT", &R::CIOT, "", TUso::Leitura)};
}

TLista<TOccCollectionItem> ListaOcc() {
    using O = TOccCollectionItem;
    using E = TEmiOCC;
    // The issuer of the collection order is nested in the model only; its CNPJ, cInt, IE, UF and
    // fone are keys of the same numbered occ section.
    return {
        "occ", "nOcc",
        Juntar<O>({{Texto("serie", &O::serie), Inteiro("nOcc", &O::nOcc), Data("dEmi", &O::dEmi)},
                   Dentro(&O::emiOcc, TCampos<E>{Texto("CNPJ", &E::CNPJ), Texto("cInt", &E::cInt), Texto("IE", &E::IE),
                                                 Texto("UF", &E::UF), Texto("fone", &E::fone)})})};
}

TSubListas<TRodo> ListasRodo() {
    using R = TRodo;
    using P = TValePedCollectionItem;
    using M = TMotoCollectionItem;
    // Only occ lacks the read-only mark, so it is the one list of this group that writing covers;
    // the toll vouchers, vehicles, seals and drivers are just read. Note that the seals use the
    // prefix lacre although the member is lacRodo.
    return {Filha(&R::occ, ListaOcc()),
            Filha(&R::valePed, {.Prefixo = "valePed",
                                .ChaveParada = "CNPJForn",
                                .Campos = {Texto("CNPJForn", &P::CNPJForn), Texto("nCompra", &P::nCompra),
                                           Texto("CNPJPg", &P::CNPJPg)},
                                .Uso = TUso::Leitura}),
            Filha(&R::veic, ListaVeic()),
            Filha(&R::lacRodo, {.Prefixo = "lacre",
                                .ChaveParada = "nLacre",
                                .Campos = {Texto("nLacre", &TLacreCollectionItem::nLacre)},
                                .Uso = TUso::Leitura}),
            Filha(&R::moto, {.Prefixo = "moto",
                             .ChaveParada = "xNome",
                             .Campos = {Texto("xNome", &M::xNome), Texto("CPF", &M::CPF)},
                             .Uso = TUso::Leitura})};
}

void GravarRodoOS(TMemIniFile& Ini, const TRodoOS& RodoOS) {
    // TAF decides for the whole group: when it is empty, neither the vehicle nor the charter
    // section is written, even if they hold data.
    if (RodoOS.TAF.empty()) return;
    Gravar(Ini, "RodoOS", RodoOS, {Texto("TAF", &TRodoOS::TAF), Texto("NroRegEstadual", &TRodoOS::NroRegEstadual)});
    const TLista<TVeicOS> Veiculo = ListaVeicOS();
    // The plate is also the stop key of ListaVeicOS, so a vehicle is written only if it could be
    // recognised when read back. Its section is veic001: numbered, although there is only one
    // vehicle.
    if (!RodoOS.veic.placa.empty()) Gravar(Ini, SecaoNumerada(Veiculo.Prefixo, 1), RodoOS.veic, Veiculo.Campos);
    // Written whenever TAF is filled in, with no test of its own content.
    Gravar(Ini, "infFretamento", RodoOS.infFretamento, CamposInfFretamento());
}

void LerRodoOS(const TMemIniFile& Ini, TRodoOS& RodoOS) {
    // The reader accepts more than the writer produces: NroRegEstadual alone is enough when the
    // TAF key is missing. Without either, the vehicle and charter sections are not looked at, so a
    // veic section does not reach the OS group by itself.
    if (Ini.ReadString("RodoOS", "TAF", Ini.ReadString("RodoOS", "NroRegEstadual", "")).empty()) return;
    // The two rows must stay the same as those in GravarRodoOS, or a value written would not come
    // back.
    Ler(Ini, "RodoOS", RodoOS, {Texto("TAF", &TRodoOS::TAF), Texto("NroRegEstadual", &TRodoOS::NroRegEstadual)});
    // LerItens asks the function for a place to put each item. Returning the same RodoOS.veic
    // every time lets the list reader serve a member that is not a collection.
    LerItens<TVeicOS>(Ini, ListaVeicOS(), "", [&RodoOS]() -> TVeicOS& { return RodoOS.veic; });
    // The section is tested first because tpFretamento has a default: reading an absent section
    // would record code 1 for a charter that was never given.
    if (Ini.SectionExists("infFretamento")) Ler(Ini, "infFretamento", RodoOS.infFretamento, CamposInfFretamento());
}

TCampos<TAereo> CamposAereo() {
    using A = TAereo;
    using T = TTarifa;
    using N = TNatCarga;
    // All rows are read only through the one SoLeitura. The delivery date uses the key dPrevAereo,
    // distinct from the dPrev of the road group. The cargo nature ends with CodigosManuseio, which
    // takes a varying number of keys from this same section.
    return SoLeitura(Juntar<A>(
        {{Inteiro("nMinu", &A::nMinu), Texto("nOCA", &A::nOCA), Data("dPrevAereo", &A::dPrevAereo),
          Texto("xLAgEmi", &A::xLAgEmi), Texto("IdT", &A::IdT)},
         Dentro(&A::tarifa, TCampos<T>{Texto("CL", &T::CL), Texto("cTar", &T::cTar), Decimal("vTar", &T::vTar)}),
         Dentro(&A::natCarga, TCampos<N>{Texto("xDime", &N::xDime), Texto("cIMP", &N::cIMP), CodigosManuseio()})}));
}

TCampos<TAquav> CamposAquav() {
    using A = TAquav;
    // A missing nBooking becomes the text 0 and not an empty one; the other texts here have no
    // such default.
    return SoLeitura<A>({Decimal("vPrest", &A::vPrest), Decimal("vAFRMM", &A::vAFRMM),
                         Texto("nBooking", &A::nBooking, "0"), Texto("nCtrl", &A::nCtrl), Texto("xNavio", &A::xNavio),
                         Texto("nViag", &A::nViag),
                         Codigo("direc", &A::direc, TPar<TpcteDirecao>{DirecaoCTeToStr, StrToDirecaoCTe}, ""),
                         Texto("prtEmb", &A::prtEmb), Texto("prtTrans", &A::prtTrans), Texto("prtDest", &A::prtDest),
                         Codigo("tpNav", &A::tpNav, TPar<TTipoNavegacao>{TipoNavegacaoToStr, StrToTipoNavegacao}, ""),
                         Texto("irin", &A::irin)});
}

TSubListas<TAquav> ListasAquav() {
    // The barges hang below the waterway group as a list, one name per item, with that name as the
    // stop key as well.
    return {Filha(&TAquav::balsa, {.Prefixo = "balsa",
                                   .ChaveParada = "xBalsa",
                                   .Campos = {Texto("xBalsa", &TBalsaCollectionItem::xBalsa)},
                                   .Uso = TUso::Leitura})};
}

TCampos<TFerrov> CamposFerrov(const TContexto& Contexto) {
    using F = TFerrov;
    using M = TTrafMut;
    const TPar<TpcteTrafegoMutuo> Mutuo{TrafegoMutuoCTeToStr, StrToTrafegoMutuoCTe};
    // Tested by equality: ve200 has its own set of fields, and any other version gets the second
    // set, so a new version follows the second one unless this line changes.
    const bool V200 = Contexto.Versao == ve200;
    TCampos<F> Campos{
        Codigo("tpTraf", &F::tpTraf, TPar<TpcteTipoTrafego>{TipoTrafegoCTeToStr, StrToTipoTrafegoCTe}, ""),
        Texto("fluxo", &F::fluxo, "0")};
    // The fields are added step by step so that idTrem falls between fluxo and vFrete, and only in
    // version ve200.
    if (V200) Campos.push_back(Texto("idTrem", &F::idTrem, "0"));
    Campos.push_back(Decimal("vFrete", &F::vFrete));
    TCampos<M> Mutuos{Codigo("respFat", &M::respFat, Mutuo, ""), Codigo("ferrEmi", &M::ferrEmi, Mutuo, "")};
    // The reverse case of idTrem: the key of the originating railway's CT-e exists only outside
    // ve200.
    if (!V200) Mutuos.push_back(Texto("chCTeFerroOrigem", &M::chCTeFerroOrigem));
    // Comes last because Dentro and Juntar work on the tables as they are handed over; a field
    // added to Campos or Mutuos after this would not be included.
    return SoLeitura(Juntar<F>({Campos, Dentro(&F::trafMut, Mutuos)}));
}

TSubListas<TFerrov> ListasFerrov(const TContexto& Contexto) {
    using E = TFerroEnvCollectionItem;
    using A = TEnderFerro;
    using V = TDetVagCollectionItem;
    // The railway's address is nested in the model but flat in the file: its keys lie in the same
    // ferroEnv section as CNPJ and IE.
    TSubListas<TFerrov> Listas{Filha(
        &TFerrov::ferroEnv,
        {.Prefixo = "ferroEnv",
         .ChaveParada = "CNPJ",
         .Campos = Juntar<E>({{Texto("CNPJ", &E::CNPJ), Texto("IE", &E::IE), Texto("xNome", &E::xNome)},
                              Dentro(&E::enderFerro, TCampos<A>{Texto("xLgr", &A::xLgr), Texto("nro", &A::nro),
                                                                Texto("xCpl", &A::xCpl), Texto("xBairro", &A::xBairro),
                                                                Inteiro("cMun", &A::cMun), Texto("xMun", &A::xMun),
                                                                Inteiro("CEP", &A::CEP), Texto("UF", &A::UF)})}),
         .Uso = TUso::Leitura})};
    // Wagon details follow the same version test as idTrem in CamposFerrov; the two functions have
    // to be given the same context to agree. nVag is both the stop key and the number that
    // NumeroVagao converts.
    if (Contexto.Versao == ve200)
        Listas.push_back(
            Filha(&TFerrov::detVag, {.Prefixo = "detVag",
                                     .ChaveParada = "nVag",
                                     .Campos = {NumeroVagao(), Decimal("cap", &V::cap), Texto("tpVag", &V::tpVag),
                                                Decimal("pesoR", &V::pesoR), Decimal("pesoBC", &V::pesoBC)},
                                     .Uso = TUso::Leitura}));
    return Listas;
}

// The pipeline's tariff comes from the key pesoRat.
TCampos<TDuto> CamposDuto() {
    return SoLeitura<TDuto>({Decimal("pesoRat", &TDuto::vTar), Data("dIni", &TDuto::dIni), Data("dFim", &TDuto::dFim)});
}

TLista<TPeriCollectionItem> ListaPeri() {
    using P = TPeriCollectionItem;
    // The quantities qTotProd and qVolTipo are declared as texts, so they are not converted or
    // rounded as the Decimal fields are.
    return {.Prefixo = "peri",
            .ChaveParada = "nONU",
            .Campos = {Texto("nONU", &P::nONU), Texto("xNomeAE", &P::xNomeAE), Texto("xClaRisco", &P::xClaRisco),
                       Texto("grEmb", &P::grEmb), Texto("qTotProd", &P::qTotProd), Texto("qVolTipo", &P::qVolTipo),
                       Texto("pontoFulgor", &P::pontoFulgor)},
            .Uso = TUso::Leitura};
}

TLista<TVeicNovosCollectionItem> ListaVeicNovos() {
    using V = TVeicNovosCollectionItem;
    // The chassis number identifies a vehicle and ends the list. Unit value and freight are the
    // only numbers of the row; the colour and model codes stay texts.
    return {.Prefixo = "veicNovos",
            .ChaveParada = "chassi",
            .Campos = {Texto("chassi", &V::chassi), Texto("cCor", &V::cCor), Texto("xCor", &V::xCor),
                       Texto("cMod", &V::cMod), Decimal("vUnit", &V::vUnit), Decimal("vFrete", &V::vFrete)},
            .Uso = TUso::Leitura};
}

}  // namespace cte::ini
