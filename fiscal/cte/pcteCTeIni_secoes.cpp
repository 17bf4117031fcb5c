// Rows of the identification, party, value and tax sections of the CT-e INI format.

#include "fiscal/cte/pcteCTeIni.h"

namespace cte::ini {

namespace {

// Address of a payer or party; PaisPadrao and xPaisPadrao are the defaults of a missing country.
TCampos<TEndereco> CamposEndereco(int32_t PaisPadrao, const std::string& xPaisPadrao) {
    using E = TEndereco;
    // The defaults differ by caller: CamposToma4 passes 0 and no name, CamposToma passes 1058 and
    // no name, and the parties pass 1058 with BRASIL. They are parameters so that the ten rows
    // need to be kept only once.
    return {Texto("xLgr", &E::xLgr),
            Texto("nro", &E::nro),
            Texto("xCpl", &E::xCpl),
            Texto("xBairro", &E::xBairro),
            Inteiro("cMun", &E::cMun),
            Texto("xMun", &E::xMun),
            Inteiro("CEP", &E::CEP),
            Texto("UF", &E::UF),
            Inteiro("cPais", &E::cPais, PaisPadrao),
            Texto("xPais", &E::xPais, xPaisPadrao)};
}

// The issuer's address and the GTV-e's origin and destination, which have a phone and no country.
TCampos<TEnderEmit> CamposEnderEmit() {
    using E = TEnderEmit;
    // A separate table is needed because TEnderEmit is another type than TEndereco. The phone is
    // part of the address here, while for the parties it belongs to the party itself.
    return {Texto("xLgr", &E::xLgr),       Texto("nro", &E::nro),     Texto("xCpl", &E::xCpl),
            Texto("xBairro", &E::xBairro), Inteiro("cMun", &E::cMun), Texto("xMun", &E::xMun),
            Inteiro("CEP", &E::CEP),       Texto("UF", &E::UF),       Texto("fone", &E::fone)};
}

// Pick-up and delivery places, read only.
template <class L>
TCampos<L> CamposLocal() {
    // L must offer all these members under the same names. Each row is marked by itself, so the
    // empty texts and the 0 serve as read defaults and also fill the place before the usage mark.
    return {Texto("CNPJCPF", &L::CNPJCPF, "", TUso::Leitura),
            Texto("xNome", &L::xNome, "", TUso::Leitura),
            Texto("xLgr", &L::xLgr, "", TUso::Leitura),
            Texto("nro", &L::nro, "", TUso::Leitura),
            Texto("xCpl", &L::xCpl, "", TUso::Leitura),
            Texto("xBairro", &L::xBairro, "", TUso::Leitura),
            Inteiro("cMun", &L::cMun, 0, TUso::Leitura),
            Texto("xMun", &L::xMun, "", TUso::Leitura),
            Texto("UF", &L::UF, "", TUso::Leitura)};
}

// Dispatcher, receiver and recipient: the e-mail is read, never written.
template <class P>
TCampos<P> CamposParte(TEndereco P::*Endereco) {
    // The three structs name their address member differently, so the caller passes a pointer to
    // it, and P is deduced from that pointer. The address keys share the party's section, and a
    // missing country becomes 1058, BRASIL.
    return Juntar<P>({{Texto("CNPJCPF", &P::CNPJCPF), Texto("IE", &P::IE), Texto("xNome", &P::xNome),
                       Texto("fone", &P::fone), Texto("email", &P::email, "", TUso::Leitura)},
                      Dentro(Endereco, CamposEndereco(1058, "BRASIL"))});
}

}  // namespace

TCampos<TIde> CamposIde(const TContexto& Contexto) {
    using I = TIde;
    // Departure and arrival times are read for every model but written only when the model in the
    // context is moGTVe.
    const TUso GTVe = Contexto.Modelo == moGTVe ? TUso::Ambos : TUso::Leitura;
    // Several defaults are not fixed: the emission type and the environment come from the context,
    // so the same file may read differently under another configuration. Others are constants,
    // such as model 57 and series 1. The series, number and state code rows also carry a range.
    // tpAmb is read only here; CamposProcCTe writes a tpAmb of its own.
    return {
        Inteiro("cCT", &I::cCT),
        Inteiro("CFOP", &I::CFOP),
        Texto("natOp", &I::natOp),
        Codigo("forPag", &I::forPag, TPar<TpcteFormaPagamento>{FormaPagamentoCTeToStr, StrToFormaPagamentoCTe}, "0"),
        Inteiro("mod", &I::modelo, 57),
        Inteiro("serie", &I::serie, FaixaSerie, 1),
        Inteiro("nCT", &I::nCT, FaixaNumeroDocumento),
        Data("dhEmi", &I::dhEmi),
        Codigo("tpImp", &I::tpImp, TPar<TpcnTipoImpressao>{TipoImpressaoToStr, StrToTipoImpressao}, "1"),
        Codigo("tpemis", &I::tpEmis, TPar<TpcnTipoEmissao>{TipoEmissaoToStr, StrToTipoEmissao}, Contexto.tpEmisPadrao),
        Codigo("procEmi", &I::procEmi, TPar<TpcnProcessoEmissao>{ProcessoEmissaoToStr, StrToProcessoEmissao}, "0"),
        Texto("verProc", &I::verProc, "ROZuCTe"),
        Data("dhCont", &I::dhCont),
        Texto("xJust", &I::xJust),
        Codigo("tpCTe", &I::tpCTe, TPar<TpcteTipoCTe>{TipoCTeToStr, StrToTipoCTe}, "0"),
        Texto("refCTe", &I::refCTe),
        Inteiro("cMunEnv", &I::cMunEnv),
        Texto("xMunEnv", &I::xMunEnv),
        Texto("UFEnv", &I::UFEnv),
        Codigo("modal", &I::modal, TPar<TpcteModal>{ModalToStr, StrToModal}, "01"),
        Codigo("tpServ", &I::tpServ, TPar<TpcteTipoServico>{TipoServicoCTeToStr, StrToTipoServicoCTe}, "0"),
        Inteiro("cMunIni", &I::cMunIni),
        Texto("xMunIni", &I::xMunIni),
        Texto("UFIni", &I::UFIni),
        Inteiro("cMunFim", &I::cMunFim),
        Texto("xMunFim", &I::xMunFim),
        Texto("UFFim", &I::UFFim),
        Codigo("retira", &I::retira, TPar<TpcteRetira>{RetiraCTeToStr, StrToRetiraCTe}, "0"),
        Texto("xDetRetira", &I::xDetRetira),
        Codigo("indGlobalizado", &I::indGlobalizado, TPar<TIndicador>{IndicadorToStr, StrToIndicador}, "0"),
        Codigo("indIEToma", &I::indIEToma, TPar<TpcnindIEDest>{IndIEDestToStr, StrToIndIEDest}, "1"),
        // Read again after emit, with the issuer's state as default.
        Inteiro("cUF", &I::cUF, FaixaCodigoUF),
        Data("dhSaidaOrig", &I::dhSaidaOrig, GTVe),
        Data("dhChegadaDest", &I::dhChegadaDest, GTVe),
        Codigo("tpAmb", &I::tpAmb, TPar<TpcnTipoAmbiente>{TipoAmbienteToStr, StrToTipoAmbiente}, Contexto.tpAmbPadrao,
               TUso::Leitura),
    };
}

TCampos<TToma03> CamposToma3() {
    // A missing toma counts as code 0. The same code is declared in CamposToma4 with the same
    // converters and default.
    return {Codigo("toma", &TToma03::Toma, TPar<TpcteTomador>{TomadorCTeToStr, StrToTomadorCTe}, "0")};
}

TLista<TinfPercursoCollectionItem> ListaInfPercurso() {
    // The closing true makes an empty UFPer end the list like a missing one. The read-only mark
    // sits on the field here and not on the list.
    return {"infPercurso", "UFPer", {Texto("UFPer", &TinfPercursoCollectionItem::UFPer, "", TUso::Leitura)}, true};
}

TCampos<TToma4> CamposToma4() {
    using T = TToma4;
    // No country is assumed for this payer: the defaults are 0 and an empty name. The code toma is
    // only read through this table, while the e-mail, placed after the address, is not restricted
    // to reading.
    return Juntar<T>(
        {{Codigo("toma", &T::toma, TPar<TpcteTomador>{TomadorCTeToStr, StrToTomadorCTe}, "0", TUso::Leitura),
          Texto("CNPJCPF", &T::CNPJCPF), Texto("IE", &T::IE), Texto("xNome", &T::xNome), Texto("xFant", &T::xFant),
          Texto("fone", &T::fone)},
         Dentro(&T::enderToma, CamposEndereco(0, "")),
         {Texto("email", &T::email)}});
}

TCampos<TToma> CamposToma() {
    using T = TToma;
    // Differs from CamposToma4 in three points that are easy to miss: there is no toma code, a
    // missing country becomes 1058, and the e-mail is read only.
    return Juntar<T>({{Texto("CNPJCPF", &T::CNPJCPF), Texto("IE", &T::IE), Texto("xNome", &T::xNome),
                       Texto("xFant", &T::xFant), Texto("fone", &T::fone)},
                      Dentro(&T::enderToma, CamposEndereco(1058, "")),
                      {Texto("email", &T::email, "", TUso::Leitura)}});
}

TCampos<TCompl> CamposCompl() {
    using C = TCompl;
    // The writer gives the two codes of the schedule, never its kinds, dates or times.
    TCampo<C> tpPer{"tpPer", TUso::Escrita, [](const C& c) { return TipoDataPeriodoCTeToStr(c.Entrega.TipoData); }, {}};
    // The read function stays empty because LerEntrega does the reading, with a switch that a
    // single row cannot express. The value written is the kind TipoHora, under the key tpHor.
    TCampo<C> tpHor{
        "tpHor", TUso::Escrita, [](const C& c) { return TipoHorarioIntervaloCTeToStr(c.Entrega.TipoHora); }, {}};
    // The route keys are read only, so writing covers the characteristics, the two schedule codes,
    // the calculation places and the remark, in the order of this table.
    return Juntar<C>(
        {{Texto("xCaracAd", &C::xCaracAd), Texto("xCaracSer", &C::xCaracSer), Texto("xEmi", &C::xEmi)},
         Dentro(&C::fluxo, TCampos<TFluxo>{Texto("xOrig", &TFluxo::xOrig, "", TUso::Leitura),
                                           Texto("xDest", &TFluxo::xDest, "", TUso::Leitura),
                                           Texto("xRota", &TFluxo::xRota, "", TUso::Leitura)}),
         {tpPer, tpHor, Texto("origCalc", &C::origCalc), Texto("destCalc", &C::destCalc), Texto("xObs", &C::xObs)}});
}

// Reads the delivery schedule from section compl in two steps: the kinds of date and time first,
// then only the keys that belong to those kinds. Structures of the kinds not chosen keep their
// earlier content.
void LerEntrega(const TMemIniFile& Ini, TEntrega& Entrega) {
    const std::string Sec = "compl";
    const TPar<TpcteTipoDataPeriodo> Periodo{TipoDataPeriodoCTeToStr, StrToTipoDataPeriodoCTe};
    const TPar<TpcteTipoHorarioIntervalo> Horario{TipoHorarioIntervaloCTeToStr, StrToTipoHorarioIntervaloCTe};
    using E = TEntrega;
    // Has to come before both switches, which branch on these two values. A missing kind is
    // converted from code 0.
    Ler(Ini, Sec, Entrega,
        {Codigo("TipoData", &E::TipoData, Periodo, "0"), Codigo("TipoHora", &E::TipoHora, Horario, "0")});

    // TipoData picks the structure and tpPer is stored inside it; they are separate keys, each
    // with its own default. For tdNoPeriodo, for instance, tpPer, dIni and dFim go to noPeriodo,
    // and semData and comData are left alone.
    switch (Entrega.TipoData) {
        case tdSemData:
            Ler(Ini, Sec, Entrega.semData, {Codigo("tpPer", &TSemData::tpPer, Periodo, "0")});
            break;
        case tdNaData:
        case tdAteData:
        case tdApartirData:
            // On, until and from a date all need just one date, so the three kinds share comData
            // and dProg; tpPer keeps the code that tells them apart.
            Ler(Ini, Sec, Entrega.comData,
                {Codigo("tpPer", &TComData::tpPer, Periodo, "0"), Data("dProg", &TComData::dProg)});
            break;
        case tdNoPeriodo:
            // The two limits are stored as read; their order is not compared here.
            Ler(Ini, Sec, Entrega.noPeriodo,
                {Codigo("tpPer", &TNoPeriodo::tpPer, Periodo, "0"), Data("dIni", &TNoPeriodo::dIni),
                 Data("dFim", &TNoPeriodo::dFim)});
            break;
        // Any other kind has no details, so nothing more is read for the date, and the time is
        // still handled below.
        default:
            break;
    }
    // The time is chosen independently of the date, so a period of days can go with a fixed hour
    // or with an interval.
    switch (Entrega.TipoHora) {
        case thSemHorario:
            Ler(Ini, Sec, Entrega.semHora, {Codigo("tpHor", &TSemHora::tpHor, Horario, "0")});
            break;
        case thNoHorario:
        case thAteHorario:
        case thApartirHorario:
            // As with the dates, three kinds share one structure, here with the single time hProg.
            // The times use DataHora, where the dates above use Data.
            Ler(Ini, Sec, Entrega.comHora,
                {Codigo("tpHor", &TComHora::tpHor, Horario, "0"), DataHora("hProg", &TComHora::hProg)});
            break;
        case thNoIntervalo:
            Ler(Ini, Sec, Entrega.noInter,
                {Codigo("tpHor", &TNoInter::tpHor, Horario, "0"), DataHora("hIni", &TNoInter::hIni),
                 DataHora("hFim", &TNoInter::hFim)});
            break;
        default:
            break;
    }
}

TLista<TPassCollectionItem> ListaPass() {
    // An empty xPass ends the list because of the closing true, so passing points have to be
    // numbered without blanks between them.
    return {"PASS", "xPass", {Texto("xPass", &TPassCollectionItem::xPass, "", TUso::Leitura)}, true};
}

TLista<TObsContCollectionItem> ListaObservacoes(const std::string& Prefixo) {
    using O = TObsContCollectionItem;
    // The caller chooses the prefix, so one row can serve several remark sections with this item
    // type. Each key has an older spelling beside it, xCampo and xTexto. The stop key needs the
    // same alternative: without ChaveParadaSenao, an item given only with xCampo would end the
    // list before its fields were read.
    return {.Prefixo = Prefixo,
            .ChaveParada = "Campo",
            .Campos = {Texto("Campo", &O::xCampo, TOutraChave{"xCampo"}, TUso::Leitura),
                       Texto("Texto", &O::xTexto, TOutraChave{"xTexto"}, TUso::Leitura)},
            .ParaNoVazio = true,
            .ChaveParadaSenao = "xCampo"};
}

TCampos<TEmit> CamposEmit() {
    using E = TEmit;
    // The issuer's address keys are in the same section as its CNPJ and name; the phone comes with
    // the address, not with the issuer's own fields.
    return Juntar<E>({{Texto("CNPJ", &E::CNPJ), Texto("IE", &E::IE), Texto("xNome", &E::xNome),
                       Texto("xFant", &E::xFant), Codigo("CRT", &E::CRT, TPar<TCRT>{CRTCTeToStr, StrToCRTCTe}, "")},
                      Dentro(&E::enderEmit, CamposEnderEmit())});
}

TCampos<TRem> CamposRem() {
    using R = TRem;
    // The sender's e-mail key is spelled Email and carries no read-only mark, unlike the email key
    // of the parties built by CamposParte. That difference is why the sender has a table of its
    // own.
    return Juntar<R>({{Texto("CNPJCPF", &R::CNPJCPF), Texto("IE", &R::IE), Texto("xNome", &R::xNome),
                       Texto("xFant", &R::xFant), Texto("fone", &R::fone)},
                      Dentro(&R::enderReme, CamposEndereco(1058, "BRASIL")),
                      {Texto("Email", &R::email)}});
}

TCampos<TLocColeta> CamposLocColeta() { return CamposLocal<TLocColeta>(); }
TCampos<TLocEnt> CamposLocEnt() { return CamposLocal<TLocEnt>(); }
TCampos<TExped> CamposExped() { return CamposParte(&TExped::enderExped); }
TCampos<TReceb> CamposReceb() { return CamposParte(&TReceb::enderReceb); }

TCampos<TDest> CamposDest() {
    // The recipient is an ordinary party plus ISUF, which is read only; changes to CamposParte
    // therefore reach it as well.
    return Juntar<TDest>({CamposParte(&TDest::enderDest), {Texto("ISUF", &TDest::ISUF, "", TUso::Leitura)}});
}

// Origin and destination reuse the issuer's address table, so a key added there appears in these
// sections too.
TCampos<TEnderEmit> CamposOrigemDestino() { return CamposEnderEmit(); }

TCampos<TVPrest> CamposVPrest() { return {Decimal("vTPrest", &TVPrest::vTPrest), Decimal("vRec", &TVPrest::vRec)}; }

TLista<TCompCollectionItem> ListaComp() {
    using C = TCompCollectionItem;
    // The component's name is the stop key, so a component with a value but no name does not
    // count.
    return {"Comp", "xNome", {Texto("xNome", &C::xNome), Decimal("vComp", &C::vComp)}};
}

TCampos<TImp> CamposImp() {
    // A key missing from Imp is taken from the same key of section ICMS.
    TCampo<TImp> vTotTrib{"vTotTrib", TUso::Ambos, [](const TImp& i) { return DecimalIni(i.vTotTrib); },
                          [](TImp& i, const TMemIniFile& Ini, const std::string& Sec) {
                              // Read before the Imp key, since it is the default for it. When Imp
                              // has its own vTotTrib, this value is not used.
                              const double Padrao = LerDecimalIni(Ini, "ICMS", "vTotTrib");
                              // Rounded to four places whichever section it came from: 12.34567
                              // becomes 12.3457.
                              i.vTotTrib = ArredondarDecimal(LerDecimalIni(Ini, Sec, "vTotTrib", Padrao), 4);
                          }};
    TCampo<TImp> infAdFisco{"infAdFisco", TUso::Ambos, [](const TImp& i) { return i.infAdFisco; },
                            [](TImp& i, const TMemIniFile& Ini, const std::string& Sec) {
                                // The same fallback as for vTotTrib: the text of section ICMS is
                                // fetched first and stands in when Imp lacks the key.
                                i.infAdFisco =
                                    Ini.ReadString(Sec, "infAdFisco", Ini.ReadString("ICMS", "infAdFisco", ""));
                            }};
    return {vTotTrib, infAdFisco};
}

// Serves the writing side: GravarICMS uses this table, while LerICMS reads indSN directly because
// it must test the value before setting anything.
TCampos<TICMSSN> CamposICMSSN() { return {Inteiro("indSN", &TICMSSN::indSN)}; }

TCampos<TICMSUFFim> CamposICMSUFFim() {
    using U = TICMSUFFim;
    // These rows use Real, where the other tax tables use Decimal; keep to it when adding a field
    // so the group stays uniform.
    return {Real("vBCUFFim", &U::vBCUFFim),
            Real("pFCPUFFim", &U::pFCPUFFim),
            Real("pICMSUFFim", &U::pICMSUFFim),
            Real("pICMSInter", &U::pICMSInter),
            Real("pICMSInterPart", &U::pICMSInterPart),
            Real("vFCPUFFim", &U::vFCPUFFim),
            Real("vICMSUFFim", &U::vICMSUFFim),
            Real("vICMSUFIni", &U::vICMSUFIni)};
}

TCampos<TinfTribFed> CamposInfTribFed() {
    using T = TinfTribFed;
    // Federal taxes are carried as amounts only, with no base or rate beside them.
    return {Decimal("vPIS", &T::vPIS), Decimal("vCOFINS", &T::vCOFINS), Decimal("vIR", &T::vIR),
            Decimal("vINSS", &T::vINSS), Decimal("vCSLL", &T::vCSLL)};
}

}  // namespace cte::ini
