// Rows of the closing sections of the NF-e INI format: intermediary, additional information with its lists,
// export, purchase, sugar-cane supply, technical responsible and the authorization protocol.

#include "fiscal/nfe/pcnNFeIniCampos.h"

namespace nfe::ini {

namespace {

// An observation list: its entries go on while xCampo (else Campo) holds a value.
TLista<TobsItem> ListaObservacoes(const std::string& Prefixo, TSecaoLida SecaoLida = nullptr) {
    // SecaoLida is taken by value and moved into the list, so a caller's temporary is not copied
    // again; left at nullptr, it gives the list no other section to read from.
    return {
        .Prefixo = Prefixo,
        .ChaveParada = "xCampo",
        .Campos = {Texto(Ou("xCampo", "Campo"), &TobsItem::xCampo), Texto(Ou("xTexto", "Texto"), &TobsItem::xTexto)},
        .ParaNoVazio = true,
        .SecaoLida = std::move(SecaoLida),
        .ChaveParadaSenao = "Campo"};
}

// nProc alone carries the list on: an entry that holds only indProc or tpAto counts as its end,
// and nothing numbered after it is read. indProc falls back to 0, while tpAto falls back to no
// code.
TLista<TprocRefCollectionItem> ListaProcessos() {
    using P = TprocRefCollectionItem;
    return {.Prefixo = "procRef",
            .ChaveParada = "nProc",
            .Campos = {Texto("nProc", &P::nProc),
                       Codigo("indProc", &P::indProc,
                              TPar<TpcnIndicadorProcesso>{IndicadorProcessoToStr, StrToIndicadorProcesso}, "0"),
                       Codigo("tpAto", &P::tpAto, TPar<TtpAto>{TpAtoToStr, StrToTpAto}, "")},
            .ParaNoVazio = true};
}

// The day keeps the list going, so a quantity given without dia ends it.
TLista<TForDiaCollectionItem> ListaFornecimentos() {
    using F = TForDiaCollectionItem;
    return {.Prefixo = "forDia",
            .ChaveParada = "dia",
            .Campos = {InteiroEstrito<F>("dia", &F::dia), Decimal("qtde", &F::qtde)},
            .ParaNoVazio = true};
}

// As with the supplies, the descriptive key decides: a vDed without xDed ends the list.
TLista<TDeducCollectionItem> ListaDeducoes() {
    using E = TDeducCollectionItem;
    return {.Prefixo = "deduc",
            .ChaveParada = "xDed",
            .Campos = {Texto("xDed", &E::xDed), Decimal("vDed", &E::vDed)},
            .ParaNoVazio = true};
}

// Whether one of the keys holds a value.
TPresente AlgumaPreenchida(std::vector<std::string> Chaves) {
    // The keys are captured by value because the test is kept in the rows and runs long after this
    // call has returned.
    return [Chaves](const TMemIniFile& Ini, const std::string& Secao) {
        // Looks at each key in turn, where PrimeiraInformada settles on one. With xNEmp present
        // but empty and xPed=123, this test still holds.
        for (const auto& Chave : Chaves)
            if (!Ini.ReadString(Secao, Chave, "").empty()) return true;
        return false;
    };
}

}  // namespace

TCampos<TinfIntermed> CamposIntermediador() {
    return {Texto("CNPJ", &TinfIntermed::CNPJ), Texto("idCadIntTran", &TinfIntermed::idCadIntTran)};
}

TCampos<TInfAdic> CamposInfAdic() {
    return {Texto(Ou("infAdFisco", "Fisco"), &TInfAdic::infAdFisco),
            Texto(Ou("infCpl", "Complemento"), &TInfAdic::infCpl)};
}

TSubListas<TInfAdic> ListasInfAdic() {
    // The obsCont entries are numbered under InfAdic, but an obsCont section with the same
    // position and number wins on reading, because AntesSecao returns it whenever it exists.
    return {Filha(&TInfAdic::obsCont, ListaObservacoes("InfAdic", AntesSecao("obsCont"))),
            Filha(&TInfAdic::obsFisco, ListaObservacoes("ObsFisco")), Filha(&TInfAdic::procRef, ListaProcessos())};
}

TCampos<TExporta> CamposExporta() {
    using E = TExporta;
    // The two gates are independent: writing looks at the values of the two state fields, reading
    // at the keys of the section. A group with neither state set writes none of the five keys,
    // even if a place is filled in.
    return GravadasSe<E>([](const E& e) { return !e.UFembarq.empty() || !e.UFSaidaPais.empty(); },
                         LidasSe<E>(PrimeiraInformada({"UFembarq", "UFSaidaPais"}),
                                    {Texto("UFembarq", &E::UFembarq), Texto("xLocEmbarq", &E::xLocEmbarq),
                                     Texto("UFSaidaPais", &E::UFSaidaPais), Texto("xLocExporta", &E::xLocExporta),
                                     Texto("xLocDespacho", &E::xLocDespacho)}));
}

TCampos<TCompra> CamposCompra() {
    using C = TCompra;
    // Reading accepts the group on any one of the three keys, while writing asks for xNEmp; a
    // change to one gate does not carry over to the other.
    return GravadasSe<C>([](const C& c) { return !c.xNEmp.empty(); },
                         LidasSe<C>(AlgumaPreenchida({"xNEmp", "xPed", "xCont"}),
                                    {Texto("xNEmp", &C::xNEmp), Texto("xPed", &C::xPed), Texto("xCont", &C::xCont)}));
}

TCampos<TCana> CamposCana() {
    using C = TCana;
    // No gate surrounds these rows, unlike export and purchase, so whether the group is handled at
    // all is not decided here.
    return {Texto("safra", &C::safra),       Texto("ref", &C::ref),          Real("qTotMes", &C::qTotMes),
            Real("qTotAnt", &C::qTotAnt),    Real("qTotGer", &C::qTotGer),   Decimal("vFor", &C::vFor),
            Decimal("vTotDed", &C::vTotDed), Decimal("vLiqFor", &C::vLiqFor)};
}

TSubListas<TCana> ListasCana() {
    // Deliveries and deductions repeat, so they live in numbered sections of their own and cannot
    // be plain rows of CamposCana.
    return {Filha(&TCana::fordia, ListaFornecimentos()), Filha(&TCana::deduc, ListaDeducoes())};
}

TCampos<TinfRespTec> CamposRespTec() {
    using R = TinfRespTec;
    // The existence of the section is enough to read it, even when none of its keys holds a value.
    // The gate covers reading only.
    return LidasSe<R>(
        [](const TMemIniFile& Ini, const std::string& Secao) { return Ini.SectionExists(Secao); },
        {Texto("CNPJ", &R::CNPJ), Texto("xContato", &R::xContato), Texto("email", &R::email), Texto("fone", &R::fone)});
}

TCampos<TProcNFe> CamposProtocolo() {
    using P = TProcNFe;
    // SoEscrita wraps the whole set: the protocol goes out to the INI and is not taken back from
    // it, so a key added here is not read either.
    return SoEscrita<P>({Codigo("tpAmb", &P::tpAmb, TPar<TpcnTipoAmbiente>{TipoAmbienteToStr, StrToTipoAmbiente}, ""),
                         Texto("verAplic", &P::verAplic), Texto("chNFe", &P::chNFe), DataHora("dhRecbto", &P::dhRecbto),
                         Texto("nProt", &P::nProt), Texto("digVal", &P::digVal),
                         Inteiro("cStat", &P::cStat, FaixaStatus), Texto("xMotivo", &P::xMotivo)});
}

}  // namespace nfe::ini
