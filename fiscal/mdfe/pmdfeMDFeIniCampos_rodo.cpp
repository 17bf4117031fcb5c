// Rows of the road sections of the MDF-e INI format: agency and ANTT data with their operation codes, toll
// vouchers, contracting parties and freight payments, the traction vehicle with its drivers, trailers and seals.

#include "fiscal/mdfe/pmdfeMDFeIniCampos.h"

namespace mdfe::ini {

namespace {

// Builds the INI tables of the road mode and runs the ones of the ANTT group. The ANTT lists are
// written and read by two functions that walk the same tables in the same order, while vehicles,
// drivers, trailers and seals are returned as tables or sublists for the caller to run. Conditions
// are part of the tables: a wrapper around some rows decides from another key, or from the struct
// itself, whether they take part. Where a plain table cannot express the rule, a pair of lambdas
// for writing and reading takes its place.
const TPar<TpcteTipoCarroceria> ParCarroceria{TipoCarroceriaToStr, StrToTipoCarroceria};

// The vehicle owner's keys, read only when its CNPJCPF is filled; IEPadrao is the default of a missing IE.
TCampos<Tprop> CamposProprietario(const std::string& IEPadrao) {
    using P = Tprop;
    // The owner's rows sit in the vehicle's own section, which is why the state uses the key
    // UFProp: the vehicle already uses UF there.
    return SePreenchida<P>("CNPJCPF",
                           {Texto("CNPJCPF", &P::CNPJCPF), Texto("RNTRC", &P::RNTRC), Texto("xNome", &P::xNome),
                            Texto("IE", &P::IE, IEPadrao), Texto("UFProp", &P::UF),
                            Codigo("tpProp", &P::tpProp, TPar<TpcteProp>{TpPropToStr, StrToTpProp}, "0")});
}

TLista<TinfCIOTCollectionItem> ListaCIOT() {
    using C = TinfCIOTCollectionItem;
    // The list stops on CNPJCPF, not on CIOT, so an operation code without its responsible party
    // is not read and ends the list.
    return {.Prefixo = "infCIOT",
            .ChaveParada = "CNPJCPF",
            .Campos = {Texto("CIOT", &C::CIOT), Texto("CNPJCPF", &C::CNPJCPF)}};
}

TCampos<TvalePed> CamposValePed() {
    return {Codigo("categCombVeic", &TvalePed::categCombVeic,
                   TPar<TcategCombVeic>{CategCombVeicToStr, StrToCategCombVeic}, "")};
}

// A voucher is read from its disp section, else from the valePed section of its number.
TLista<TdispCollectionItem> ListaDisp() {
    using D = TdispCollectionItem;
    return {.Prefixo = "disp",
            .ChaveParada = "CNPJForn",
            .Campos = {Texto("CNPJForn", &D::CNPJForn), Texto("CNPJPg", &D::CNPJPg), Texto("nCompra", &D::nCompra),
                       Decimal("vValePed", &D::vValePed),
                       Codigo("tpValePed", &D::tpValePed, TPar<TtpValePed>{TpValePedToStr, StrToTpValePed}, "")},
            .SecaoLida = SenaoSecao("valePed")};
}

// The contract goes out only whole: its number with a global value.
TLista<TinfContratanteCollectionItem> ListaContratante() {
    using C = TinfContratanteCollectionItem;
    using K = TinfContrato;
    // A party may be identified by CNPJCPF or, failing that, by idEstrangeiro, so a foreign party
    // does not end the list. The contract condition looks at the struct when writing: number "12"
    // with value 0, or an empty number with value 500, leaves out both contract keys.
    return {.Prefixo = "infContratante",
            .ChaveParada = "CNPJCPF",
            .Campos = Juntar<C>(
                {{Texto("CNPJCPF", &C::CNPJCPF), Texto("idEstrangeiro", &C::idEstrangeiro), Texto("xNome", &C::xNome)},
                 Dentro(&C::infContrato,
                        GravadasSe<K>([](const K& k) { return !k.NroContrato.empty() && k.vContratoGlobal != 0; },
                                      {Texto("NroContrato", &K::NroContrato),
                                       Decimal("vContratoGlobal", &K::vContratoGlobal)}))}),
            .ChaveParadaSenao = "idEstrangeiro"};
}

// The bank data of a payment, in the section infBanc and the payment's number; one way to pay is read: the PIX
// key, else the payment institution, else bank and branch.
TSubLista<TinfPagCollectionItem> BancoDoPagamento() {
    using B = TinfBanc;
    // The nesting gives the precedence when reading. With PIX filled, neither CNPJIPEF nor the
    // bank rows are read; with PIX empty and CNPJIPEF filled, codBanco and codAgencia are skipped;
    // the bank pair is reached when both are empty.
    const TCampos<B> Campos =
        Juntar<B>({{Texto("PIX", &B::PIX)},
                   SeVazia<B>("PIX", Juntar<B>({{Texto("CNPJIPEF", &B::CNPJIPEF)},
                                                SeVazia<B>("CNPJIPEF", {Texto("codBanco", &B::codBanco),
                                                                        Texto("codAgencia", &B::codAgencia)})}))});
    // The table is captured by copy because the lambdas are returned and run after this function
    // has ended; a reference would dangle.
    return {[Campos](TMemIniFile& Ini, const TinfPagCollectionItem& p, const std::string& Pos) {
                Gravar(Ini, "infBanc" + Pos, p.infBanc, Campos);
            },
            [Campos](const TMemIniFile& Ini, TinfPagCollectionItem& p, const std::string& Pos) {
                // Without the section, infBanc keeps the values it had, so a payment with no bank
                // data raises nothing and changes nothing here.
                if (Ini.SectionExists("infBanc" + Pos)) Ler(Ini, "infBanc" + Pos, p.infBanc, Campos);
            }};
}

TLista<TinfPagCollectionItem> ListaPagamentos() {
    using P = TinfPagCollectionItem;
    using C = TCompCollectionItem;
    using Z = TInfPrazoCollectionItem;
    // The pair of the same name beside the identification rows has internal linkage there, so this
    // source needs its own.
    const TPar<TIndicador> ParIndicador{IndicadorToStr, StrToIndicador};
    TSubLista<P> Parcelas =
        Filha(&P::infPrazo, {.Prefixo = "infPrazo",
                             .ChaveParada = "vParcela",
                             .Campos = {Inteiro("nParcela", &Z::nParcela, 1), Data("dVenc", &Z::dVenc),
                                        Decimal("vParcela", &Z::vParcela)}});
    // Only a payment in instalments has them.
    Parcelas.Ler = [Ler = Parcelas.Ler](const TMemIniFile& Ini, P& p, const std::string& Pos) {
        // The wrapper keeps the reader it replaces and calls it on a condition, leaving the writer
        // as it was: instalments present in the model are written whatever indPag says. The test
        // needs indPag to have been read already, so the payment's own rows must be handled before
        // its child lists.
        if (p.indPag == ipPrazo) Ler(Ini, p, Pos);
    };
    // CNPJCPF is read only when idEstrangeiro is empty, so a payment with both keys filled keeps
    // the foreign identifier alone. Either key is enough to keep the list going. The three
    // children follow the payment's number, which is how components, instalments and bank data
    // stay with their own payment.
    return {
        .Prefixo = "infPag",
        .ChaveParada = "CNPJCPF",
        .Campos = Juntar<P>(
            {{Texto("xNome", &P::xNome), Texto("idEstrangeiro", &P::idEstrangeiro)},
             SeVazia<P>("idEstrangeiro", {Texto("CNPJCPF", &P::CNPJCPF)}),
             {Decimal("vContrato", &P::vContrato),
              Codigo("indAltoDesemp", &P::indAltoDesemp, TPar<TIndicador>{IndAltoDesempToStr, StrToIndAltoDesemp}, ""),
              Codigo("indPag", &P::indPag, TPar<TIndPag>{IndPagToStr, StrToIndPag}, "0"),
              Decimal("vAdiant", &P::vAdiant), Codigo("indAntecipaAdiant", &P::indAntecipaAdiant, ParIndicador, "0"),
              Codigo("tpAntecip", &P::tpAntecip, TPar<TtpAntecip>{TpAntecipToStr, StrToTpAntecip}, "")}}),
        .Filhas = {Filha(&P::Comp,
                         {.Prefixo = "Comp",
                          .ChaveParada = "vComp",
                          .Campos = {Codigo("tpComp", &C::tpComp, TPar<TComp>{CompMDFeToStr, StrToCompMDFe}, "01"),
                                     Decimal("vComp", &C::vComp), Texto("xComp", &C::xComp)}}),
                   Parcelas, BancoDoPagamento()},
        .ChaveParadaSenao = "idEstrangeiro"};
}

TLista<TcondutorCollectionItem> ListaCondutores() {
    using M = TcondutorCollectionItem;
    // The driver's name is the stop key; a section with a CPF but no xNome ends the list.
    return {.Prefixo = "moto", .ChaveParada = "xNome", .Campos = {Texto("CPF", &M::CPF), Texto("xNome", &M::xNome)}};
}

}  // namespace

TCampos<Trodo> CamposRodo() { return {Texto("codAgPorto", &Trodo::codAgPorto)}; }

TCampos<TinfANTT> CamposInfANTT() { return {Texto("RNTRC", &TinfANTT::RNTRC)}; }

// Writes the toll group in two steps: its own row in the valePed section, then its vouchers, which
// hang from ANTT.valePed but have numbered sections of their own.
void GravarListasANTT(TMemIniFile& Ini, const TinfANTT& ANTT) {
    GravarLista(Ini, ANTT.infCIOT, ListaCIOT());
    Gravar(Ini, "valePed", ANTT.valePed, CamposValePed());
    GravarLista(Ini, ANTT.valePed.disp, ListaDisp());
    GravarLista(Ini, ANTT.infContratante, ListaContratante());
    GravarLista(Ini, ANTT.infPag, ListaPagamentos());
}

// Mirrors GravarListasANTT list by list and builds the same tables, so a list added to one
// function must be added to the other or it will be lost on the way back.
void LerListasANTT(const TMemIniFile& Ini, TinfANTT& ANTT) {
    LerLista(Ini, ANTT.infCIOT, ListaCIOT());
    Ler(Ini, "valePed", ANTT.valePed, CamposValePed());
    LerLista(Ini, ANTT.valePed.disp, ListaDisp());
    LerLista(Ini, ANTT.infContratante, ListaContratante());
    LerLista(Ini, ANTT.infPag, ListaPagamentos());
}

TCampos<TveicTracao> CamposVeicTracao() {
    using V = TveicTracao;
    // The rows are read only when placa is filled, so a section without a plate gives no traction
    // vehicle data, owner included. The owner is nested under a second condition, its own CNPJCPF.
    // A missing owner IE reads as "ISENTO" here, while a trailer's owner gets an empty one.
    return SePreenchida<V>(
        "placa", Juntar<V>({{Texto("cInt", &V::cInt), Texto("placa", &V::placa), Texto("RENAVAM", &V::RENAVAM),
                             Inteiro("tara", &V::tara), Inteiro("capKG", &V::capKG), Inteiro("capM3", &V::capM3),
                             Codigo("tpRod", &V::tpRod, TPar<TpcteTipoRodado>{TipoRodadoToStr, StrToTipoRodado}, "01"),
                             Codigo("tpCar", &V::tpCar, ParCarroceria, "00"), Texto("UF", &V::UF)},
                            Dentro(&V::prop, CamposProprietario("ISENTO"))}));
}

TSubListas<Trodo> ListasRodo() {
    using R = TveicReboqueCollectionItem;
    // The drivers hang from veicTracao, one level below Trodo, so this pair reaches them by hand
    // where Filha takes a direct member. The position is ignored, which numbers the moto sections
    // from the top of the file and not under a vehicle.
    TSubLista<Trodo> Condutores{[](TMemIniFile& Ini, const Trodo& r, const std::string&) {
                                    GravarLista(Ini, r.veicTracao.condutor, ListaCondutores());
                                },
                                [](const TMemIniFile& Ini, Trodo& r, const std::string&) {
                                    LerLista(Ini, r.veicTracao.condutor, ListaCondutores());
                                }};
    // Trailer sections use two digits, so the first is reboque01. Their rows match those of the
    // traction vehicle except for tpRod, which trailers do not have.
    return {Condutores,
            Filha(&Trodo::veicReboque,
                  {.Prefixo = "reboque",
                   .ChaveParada = "placa",
                   .Campos =
                       Juntar<R>({{Texto("cInt", &R::cInt), Texto("placa", &R::placa), Texto("RENAVAM", &R::RENAVAM),
                                   Inteiro("tara", &R::tara), Inteiro("capKG", &R::capKG), Inteiro("capM3", &R::capM3),
                                   Codigo("tpCar", &R::tpCar, ParCarroceria, "00"), Texto("UF", &R::UF)},
                                  Dentro(&R::prop, CamposProprietario(""))}),
                   .Digitos = 2}),
            Filha(&Trodo::lacRodo, ListaLacres("lacRodo"))};
}

}  // namespace mdfe::ini
