// Rows of the modal sections of the CT-e INI format: road (with the CT-e OS road group), air, waterway, rail,
// pipeline, dangerous goods and new vehicles. Only the road groups are written.

#include "fiscal/cte/pcteCTeIni.h"
#include "fiscal/xml/LeitorLayout.h"

namespace cte::ini {

namespace {

constexpr TUso Leitura = TUso::Leitura;

const TPar<TpcteProp> ParProp{TpPropToStr, StrToTpProp};

// A vehicle of the road group, read only; its owner's state and type fall back to the vehicle's own keys.
TLista<TVeicCollectionItem> ListaVeic() {
    using V = TVeicCollectionItem;
    using P = TProp;
    return {.Prefixo = "veic",
            .ChaveParada = "RENAVAM",
            .Campos = Juntar<V>(
                {{Texto("cInt", &V::cInt, "", Leitura), Texto("RENAVAM", &V::RENAVAM, "", Leitura),
                  Texto("placa", &V::placa, "", Leitura), Inteiro("tara", &V::tara, 0, Leitura),
                  Inteiro("capKG", &V::capKG, 0, Leitura), Inteiro("capM3", &V::capM3, 0, Leitura),
                  Codigo("tpProp", &V::tpProp,
                         TPar<TpcteTipoPropriedade>{TipoPropriedadeCTeToStr, StrToTipoPropriedadeCTe}, "", Leitura),
                  Codigo("tpVeic", &V::tpVeic, TPar<TpcteTipoVeiculo>{TipoVeiculoCTeToStr, StrToTipoVeiculoCTe}, "",
                         Leitura),
                  Codigo("tpRod", &V::tpRod, TPar<TpcteTipoRodado>{TipoRodadoToStr, StrToTipoRodado}, "", Leitura),
                  Codigo("tpCar", &V::tpCar, TPar<TpcteTipoCarroceria>{TipoCarroceriaToStr, StrToTipoCarroceria}, "",
                         Leitura),
                  Texto("UF", &V::UF, "", Leitura)},
                 Dentro(&V::Prop, TCampos<P>{Texto("CNPJ", &P::CNPJCPF, "", Leitura),
                                             Texto("RNTRC", &P::RNTRC, "", Leitura),
                                             Texto("xNome", &P::xNome, "", Leitura), Texto("IE", &P::IE, "", Leitura),
                                             Texto("PropUF", &P::UF, TOutraChave{"UF"}, Leitura),
                                             Codigo("ProptpProp", &P::tpProp, ParProp, TOutraChave{"tpProp"}, Leitura)})}),
            .Uso = Leitura};
}

// The one vehicle of a CT-e OS; ProptpProp, read after tpProp, decides the owner's type.
TLista<TVeicOS> ListaVeicOS() {
    using V = TVeicOS;
    using P = TPropOS;
    return {"veic", "placa",
            Juntar<V>({{Texto("placa", &V::placa), Texto("RENAVAM", &V::RENAVAM), Texto("UF", &V::UF)},
                       Dentro(&V::prop, TCampos<P>{Texto("CNPJCPF", &P::CNPJCPF), Texto("TAF", &P::TAF),
                                                   Texto("NroRegEstadual", &P::NroRegEstadual),
                                                   Texto("xNome", &P::xNome), Texto("IE", &P::IE),
                                                   Texto("propUF", &P::UF), Codigo("tpProp", &P::tpProp, ParProp, ""),
                                                   Codigo("ProptpProp", &P::tpProp, ParProp, TOutraChave{"tpProp"},
                                                          Leitura)})})};
}

TCampos<TinfFretamento> CamposInfFretamento() {
    using F = TinfFretamento;
    return {Codigo("tpFretamento", &F::tpFretamento, TPar<TtpFretamento>{FretamentoCTeToStr, StrToFretamentoCTe}, "1"),
            DataHora("dhViagem", &F::dhViagem)};
}

// The handling codes of the air group: keys cInfManu001, cInfManu002, ... of the section itself.
TCampo<TNatCarga> CodigosManuseio() {
    return {"cInfManu", Leitura, {}, [](TNatCarga& n, const TMemIniFile& Ini, const std::string& Sec) {
                for (int i = 1; i <= MaximoItens(3); ++i) {
                    const auto Codigo = LerMarcadorIni(Ini, Sec, SecaoNumerada("cInfManu", i));
                    if (!Codigo) break;
                    bool ok = false;
                    n.cinfManu.New().nInfManu = StrToInfManuCTe(ok, *Codigo);
                }
            }};
}

// A wagon's number is taken as a plain integer: a value that is none stops the reading with a conversion error.
TCampo<TDetVagCollectionItem> NumeroVagao() {
    return {"nVag", Leitura, {}, [](TDetVagCollectionItem& v, const TMemIniFile& Ini, const std::string& Sec) {
                v.nVag = leitura::TextoParaInteiro(Ini.ReadString(Sec, "nVag", ""));
            }};
}

}  // namespace

TCampos<TRodo> CamposRodo() {
    using R = TRodo;
    return {Texto("RNTRC", &R::RNTRC), Data("dPrev", &R::dPrev),
            Codigo("lota", &R::lota, TPar<TpcteLotacao>{LotacaoCTeToStr, StrToLotacaoCTe}, ""),
            Texto("CIOT", &R::CIOT, "", Leitura)};
}

TLista<TOccCollectionItem> ListaOcc() {
    using O = TOccCollectionItem;
    using E = TEmiOCC;
    return {"occ", "nOcc",
            Juntar<O>({{Texto("serie", &O::serie), Inteiro("nOcc", &O::nOcc), Data("dEmi", &O::dEmi)},
                       Dentro(&O::emiOcc, TCampos<E>{Texto("CNPJ", &E::CNPJ), Texto("cInt", &E::cInt),
                                                     Texto("IE", &E::IE), Texto("UF", &E::UF),
                                                     Texto("fone", &E::fone)})})};
}

TSubListas<TRodo> ListasRodo() {
    using R = TRodo;
    using P = TValePedCollectionItem;
    using M = TMotoCollectionItem;
    return {Filha(&R::occ, ListaOcc()),
            Filha(&R::valePed, {.Prefixo = "valePed",
                                .ChaveParada = "CNPJForn",
                                .Campos = {Texto("CNPJForn", &P::CNPJForn, "", Leitura),
                                           Texto("nCompra", &P::nCompra, "", Leitura),
                                           Texto("CNPJPg", &P::CNPJPg, "", Leitura)},
                                .Uso = Leitura}),
            Filha(&R::veic, ListaVeic()),
            Filha(&R::lacRodo, {.Prefixo = "lacre",
                                .ChaveParada = "nLacre",
                                .Campos = {Texto("nLacre", &TLacreCollectionItem::nLacre, "", Leitura)},
                                .Uso = Leitura}),
            Filha(&R::moto, {.Prefixo = "moto",
                             .ChaveParada = "xNome",
                             .Campos = {Texto("xNome", &M::xNome, "", Leitura), Texto("CPF", &M::CPF, "", Leitura)},
                             .Uso = Leitura})};
}

void GravarRodoOS(TMemIniFile& Ini, const TRodoOS& RodoOS) {
    if (RodoOS.TAF.empty()) return;
    Gravar(Ini, "RodoOS", RodoOS, {Texto("TAF", &TRodoOS::TAF), Texto("NroRegEstadual", &TRodoOS::NroRegEstadual)});
    const TLista<TVeicOS> Veiculo = ListaVeicOS();
    if (!RodoOS.veic.placa.empty()) Gravar(Ini, SecaoNumerada(Veiculo.Prefixo, 1), RodoOS.veic, Veiculo.Campos);
    Gravar(Ini, "infFretamento", RodoOS.infFretamento, CamposInfFretamento());
}

void LerRodoOS(const TMemIniFile& Ini, TRodoOS& RodoOS) {
    if (Ini.ReadString("RodoOS", "TAF", Ini.ReadString("RodoOS", "NroRegEstadual", "")).empty()) return;
    Ler(Ini, "RodoOS", RodoOS, {Texto("TAF", &TRodoOS::TAF), Texto("NroRegEstadual", &TRodoOS::NroRegEstadual)});
    LerItens<TVeicOS>(Ini, ListaVeicOS(), "", [&RodoOS]() -> TVeicOS& { return RodoOS.veic; });
    if (Ini.SectionExists("infFretamento")) Ler(Ini, "infFretamento", RodoOS.infFretamento, CamposInfFretamento());
}

TCampos<TAereo> CamposAereo() {
    using A = TAereo;
    using T = TTarifa;
    using N = TNatCarga;
    return Juntar<A>({{Inteiro("nMinu", &A::nMinu, 0, Leitura), Texto("nOCA", &A::nOCA, "", Leitura),
                       Data("dPrevAereo", &A::dPrevAereo, Leitura), Texto("xLAgEmi", &A::xLAgEmi, "", Leitura),
                       Texto("IdT", &A::IdT, "", Leitura)},
                      Dentro(&A::tarifa, TCampos<T>{Texto("CL", &T::CL, "", Leitura), Texto("cTar", &T::cTar, "", Leitura),
                                                    Decimal("vTar", &T::vTar, Leitura)}),
                      Dentro(&A::natCarga, TCampos<N>{Texto("xDime", &N::xDime, "", Leitura),
                                                      Texto("cIMP", &N::cIMP, "", Leitura), CodigosManuseio()})});
}

TCampos<TAquav> CamposAquav() {
    using A = TAquav;
    return {Decimal("vPrest", &A::vPrest, Leitura),
            Decimal("vAFRMM", &A::vAFRMM, Leitura),
            Texto("nBooking", &A::nBooking, "0", Leitura),
            Texto("nCtrl", &A::nCtrl, "", Leitura),
            Texto("xNavio", &A::xNavio, "", Leitura),
            Texto("nViag", &A::nViag, "", Leitura),
            Codigo("direc", &A::direc, TPar<TpcteDirecao>{DirecaoCTeToStr, StrToDirecaoCTe}, "", Leitura),
            Texto("prtEmb", &A::prtEmb, "", Leitura),
            Texto("prtTrans", &A::prtTrans, "", Leitura),
            Texto("prtDest", &A::prtDest, "", Leitura),
            Codigo("tpNav", &A::tpNav, TPar<TTipoNavegacao>{TipoNavegacaoToStr, StrToTipoNavegacao}, "", Leitura),
            Texto("irin", &A::irin, "", Leitura)};
}

TSubListas<TAquav> ListasAquav() {
    return {Filha(&TAquav::balsa, {.Prefixo = "balsa",
                                   .ChaveParada = "xBalsa",
                                   .Campos = {Texto("xBalsa", &TBalsaCollectionItem::xBalsa, "", Leitura)},
                                   .Uso = Leitura})};
}

TCampos<TFerrov> CamposFerrov(const TContexto& Contexto) {
    using F = TFerrov;
    using M = TTrafMut;
    const TPar<TpcteTrafegoMutuo> Mutuo{TrafegoMutuoCTeToStr, StrToTrafegoMutuoCTe};
    const bool V200 = Contexto.Versao == ve200;
    TCampos<F> Campos{Codigo("tpTraf", &F::tpTraf, TPar<TpcteTipoTrafego>{TipoTrafegoCTeToStr, StrToTipoTrafegoCTe},
                             "", Leitura),
                      Texto("fluxo", &F::fluxo, "0", Leitura)};
    if (V200) Campos.push_back(Texto("idTrem", &F::idTrem, "0", Leitura));
    Campos.push_back(Decimal("vFrete", &F::vFrete, Leitura));
    TCampos<M> Mutuos{Codigo("respFat", &M::respFat, Mutuo, "", Leitura),
                      Codigo("ferrEmi", &M::ferrEmi, Mutuo, "", Leitura)};
    if (!V200) Mutuos.push_back(Texto("chCTeFerroOrigem", &M::chCTeFerroOrigem, "", Leitura));
    return Juntar<F>({Campos, Dentro(&F::trafMut, Mutuos)});
}

TSubListas<TFerrov> ListasFerrov(const TContexto& Contexto) {
    using E = TFerroEnvCollectionItem;
    using A = TEnderFerro;
    using V = TDetVagCollectionItem;
    TSubListas<TFerrov> Listas{Filha(
        &TFerrov::ferroEnv,
        {.Prefixo = "ferroEnv",
         .ChaveParada = "CNPJ",
         .Campos = Juntar<E>(
             {{Texto("CNPJ", &E::CNPJ, "", Leitura), Texto("IE", &E::IE, "", Leitura),
               Texto("xNome", &E::xNome, "", Leitura)},
              Dentro(&E::enderFerro,
                     TCampos<A>{Texto("xLgr", &A::xLgr, "", Leitura), Texto("nro", &A::nro, "", Leitura),
                                Texto("xCpl", &A::xCpl, "", Leitura), Texto("xBairro", &A::xBairro, "", Leitura),
                                Inteiro("cMun", &A::cMun, 0, Leitura), Texto("xMun", &A::xMun, "", Leitura),
                                Inteiro("CEP", &A::CEP, 0, Leitura), Texto("UF", &A::UF, "", Leitura)})}),
         .Uso = Leitura})};
    if (Contexto.Versao == ve200)
        Listas.push_back(Filha(&TFerrov::detVag, {.Prefixo = "detVag",
                                                  .ChaveParada = "nVag",
                                                  .Campos = {NumeroVagao(), Decimal("cap", &V::cap, Leitura),
                                                             Texto("tpVag", &V::tpVag, "", Leitura),
                                                             Decimal("pesoR", &V::pesoR, Leitura),
                                                             Decimal("pesoBC", &V::pesoBC, Leitura)},
                                                  .Uso = Leitura}));
    return Listas;
}

// The pipeline's tariff comes from the key pesoRat.
TCampos<TDuto> CamposDuto() {
    return {Decimal("pesoRat", &TDuto::vTar, Leitura), Data("dIni", &TDuto::dIni, Leitura),
            Data("dFim", &TDuto::dFim, Leitura)};
}

TLista<TPeriCollectionItem> ListaPeri() {
    using P = TPeriCollectionItem;
    return {.Prefixo = "peri",
            .ChaveParada = "nONU",
            .Campos = {Texto("nONU", &P::nONU, "", Leitura), Texto("xNomeAE", &P::xNomeAE, "", Leitura),
                       Texto("xClaRisco", &P::xClaRisco, "", Leitura), Texto("grEmb", &P::grEmb, "", Leitura),
                       Texto("qTotProd", &P::qTotProd, "", Leitura), Texto("qVolTipo", &P::qVolTipo, "", Leitura),
                       Texto("pontoFulgor", &P::pontoFulgor, "", Leitura)},
            .Uso = Leitura};
}

TLista<TVeicNovosCollectionItem> ListaVeicNovos() {
    using V = TVeicNovosCollectionItem;
    return {.Prefixo = "veicNovos",
            .ChaveParada = "chassi",
            .Campos = {Texto("chassi", &V::chassi, "", Leitura), Texto("cCor", &V::cCor, "", Leitura),
                       Texto("xCor", &V::xCor, "", Leitura), Texto("cMod", &V::cMod, "", Leitura),
                       Decimal("vUnit", &V::vUnit, Leitura), Decimal("vFrete", &V::vFrete, Leitura)},
            .Uso = Leitura};
}

}  // namespace cte::ini
