// Rows of the totals, transport, billing and payment sections of the NF-e INI format.

#include "fiscal/nfe/pcnNFeIniCampos.h"

namespace nfe::ini {

namespace {

// The ICMS totals in the writer's order, with the older name each is also read under ("" for none).
const struct {
    // Chave and Antiga are plain C strings, and Antiga must be "" rather than null when there is
    // no older name, because CamposICMSTot looks at its first character.
    const char* Chave;
    const char* Antiga;
    Currency TICMSTot::*Campo;
} LinhasICMSTot[] = {
    {"vBC", "BaseICMS", &TICMSTot::vBC},
    {"vICMS", "ValorICMS", &TICMSTot::vICMS},
    {"vICMSDeson", "", &TICMSTot::vICMSDeson},
    {"vFCP", "ValorFCP", &TICMSTot::vFCP},
    {"vICMSUFDest", "", &TICMSTot::vICMSUFDest},
    {"vICMSUFRemet", "", &TICMSTot::vICMSUFRemet},
    {"vFCPUFDest", "", &TICMSTot::vFCPUFDest},
    {"vBCST", "BaseICMSSubstituicao", &TICMSTot::vBCST},
    {"vST", "ValorICMSSubstituicao", &TICMSTot::vST},
    {"vFCPST", "ValorFCPST", &TICMSTot::vFCPST},
    {"vFCPSTRet", "ValorFCPSTRet", &TICMSTot::vFCPSTRet},
    {"vProd", "ValorProduto", &TICMSTot::vProd},
    {"vFrete", "ValorFrete", &TICMSTot::vFrete},
    {"vSeg", "ValorSeguro", &TICMSTot::vSeg},
    {"vDesc", "ValorDesconto", &TICMSTot::vDesc},
    {"vII", "ValorII", &TICMSTot::vII},
    {"vIPI", "ValorIPI", &TICMSTot::vIPI},
    {"vIPIDevol", "ValorIPIDevol", &TICMSTot::vIPIDevol},
    {"vPIS", "ValorPIS", &TICMSTot::vPIS},
    {"vCOFINS", "ValorCOFINS", &TICMSTot::vCOFINS},
    {"vOutro", "ValorOutrasDespesas", &TICMSTot::vOutro},
    {"vNF", "ValorNota", &TICMSTot::vNF},
    {"vTotTrib", "", &TICMSTot::vTotTrib},
};

// The plate serves both as the stop key and as a stored field, so renaming the key means changing
// it in both places.
TLista<TreboqueCollectionItem> ListaReboques() {
    using R = TreboqueCollectionItem;
    return {.Prefixo = "Reboque",
            .ChaveParada = "placa",
            .Campos = {Texto("placa", &R::placa), Texto("UF", &R::UF), Texto("RNTC", &R::RNTC)},
            .ParaNoVazio = true};
}

// Seals are not a list of their own in the transport section: ListaVolumes hangs this one under
// each volume.
TLista<TLacresCollectionItem> ListaLacres() {
    return {.Prefixo = "Lacre",
            .ChaveParada = "nLacre",
            .Campos = {Texto("nLacre", &TLacresCollectionItem::nLacre)},
            .ParaNoVazio = true,
            .SecaoLida = AntesSecao("lacres")};
}

// The keys of a volume, in the writer's order; the reader keeps a volume while one of them holds a value.
const TChave ChavesVolume[] = {Ou("qVol", "Quantidade"), Ou("esp", "Especie"),       {"marca", {"Marca"}},
                               Ou("nVol", "Numeracao"),  Ou("pesoL", "PesoLiquido"), Ou("pesoB", "PesoBruto")};

// A volume has no single key that must be filled, so this list sets no ChaveParada and supplies a
// Presenca test over all six keys instead. A volume that gives only pesoB, say 12.5, still counts
// as present.
TLista<TVolCollectionItem> ListaVolumes() {
    using V = TVolCollectionItem;
    // The binding needs exactly as many names as ChavesVolume has entries, so adding a key there
    // stops this line from compiling until it is named here. Order is not checked: swapping two
    // entries of the table would silently attach their keys to the wrong fields.
    const auto& [Quantidade, Especie, Marca, Numeracao, PesoLiquido, PesoBruto] = ChavesVolume;
    return {.Prefixo = "Volume",
            .Campos = {Inteiro(Quantidade, &V::qVol), Texto(Especie, &V::esp), Texto(Marca, &V::marca),
                       Texto(Numeracao, &V::nVol), Decimal(PesoLiquido, &V::pesoL), Decimal(PesoBruto, &V::pesoB)},
            .Filhas = {Filha(&V::Lacres, ListaLacres())},
            .SecaoLida = SenaoSecao("vol"),
            .Presenca = [](const TMemIniFile& Ini, const std::string& Secao, const std::string&, int) {
                // Each key is resolved through ChaveLida first, so a volume written under an older
                // name such as Quantidade is found too. The test is on the text, not the number: a
                // qVol of "0" counts as present.
                for (const auto& Chave : ChavesVolume)
                    if (!Ini.ReadString(Secao, ChaveLida(Ini, Secao, Chave), "").empty()) return true;
                // Reached when all the keys are empty, which includes a section that does not
                // exist, since ReadString then gives its "" default.
                return false;
            }};
}

// vTroco is missing from these fields because the change belongs to the collection, not to one
// payment; GravarPagamentos and LerPagamentos handle it separately.
TLista<TpagCollectionItem> ListaPagamentos() {
    using P = TpagCollectionItem;
    return {
        .Prefixo = "pag",
        .ChaveParada = "tPag",
        .Campos = {Codigo("tPag", &P::tPag, TPar<TpcnFormaPagamento>{FormaPagamentoToStr, StrToFormaPagamento}, ""),
                   Texto("xPag", &P::xPag), Decimal("vPag", &P::vPag),
                   Codigo("indPag", &P::indPag,
                          TPar<TpcnIndicadorPagamento>{IndicadorPagamentoToStr, StrToIndicadorPagamento}, ""),
                   Codigo("tpIntegra", &P::tpIntegra, TPar<TtpIntegra>{TpIntegraToStr, StrToTpIntegra}, ""),
                   Texto("CNPJ", &P::CNPJ),
                   Codigo("tBand", &P::tBand, TPar<TpcnBandeiraCartao>{BandeiraCartaoToStr, StrToBandeiraCartao}, "99"),
                   Texto("cAut", &P::cAut)},
        .ParaNoVazio = true};
}

}  // namespace

TCampos<TICMSTot> CamposICMSTot() {
    TCampos<TICMSTot> Campos;
    // An empty Antiga starts with the terminating zero and so tests false: vICMSDeson gets a key
    // with one name, while vBC gets the pair vBC and BaseICMS.
    for (const auto& l : LinhasICMSTot)
        Campos.push_back(Decimal(*l.Antiga ? Ou(l.Chave, l.Antiga) : TChave(l.Chave), l.Campo));
    return Campos;
}

// vBC, vPIS, vCOFINS and vOutro are also keys of the ICMS totals. A field list names no section,
// so the caller has to keep the two groups in different ones.
TCampos<TISSQNtot> CamposISSQNtot() {
    using T = TISSQNtot;
    return {Decimal(Ou("vServ", "ValorServicos"), &T::vServ),
            Decimal(Ou("vBC", "ValorBaseISS"), &T::vBC),
            Decimal(Ou("vISS", "ValorISSQN"), &T::vISS),
            Decimal(Ou("vPIS", "ValorPISISS"), &T::vPIS),
            Decimal(Ou("vCOFINS", "ValorCONFINSISS"), &T::vCOFINS),
            DataHora("dCompet", &T::dCompet),
            Decimal("vDeducao", &T::vDeducao),
            Decimal("vOutro", &T::vOutro),
            Decimal("vDescIncond", &T::vDescIncond),
            Decimal("vDescCond", &T::vDescCond),
            Decimal("vISSRet", &T::vISSRet),
            Codigo("cRegTrib", &T::cRegTrib, TPar<TpcnRegTribISSQN>{RegTribISSQNToStr, StrToRegTribISSQN}, "1")};
}

TCampos<TretTrib> CamposRetTrib() {
    using R = TretTrib;
    return {Decimal("vRetPIS", &R::vRetPIS),   Decimal("vRetCOFINS", &R::vRetCOFINS),
            Decimal("vRetCSLL", &R::vRetCSLL), Decimal("vBCIRRF", &R::vBCIRRF),
            Decimal("vIRRF", &R::vIRRF),       Decimal("vBCRetPrev", &R::vBCRetPrev),
            Decimal("vRetPrev", &R::vRetPrev)};
}

// Dentro lifts the fields of each nested record to TTransp, so carrier, retained tax and vehicle
// end up in one flat list. Their keys must therefore differ: the carrier's state is UF and the
// vehicle's is UFPlaca.
TCampos<TTransp> CamposTransp() {
    using T = TTransp;
    using A = TTransporta;
    using R = TretTransp;
    using V = TveicTransp;
    // T is spelled out because the compiler cannot deduce it from braced groups.
    return Juntar<T>(
        {{Codigo(Ou("modFrete", "FretePorConta"), &T::modFrete,
                 TPar<TpcnModalidadeFrete>{ModalidadeFreteToStr, StrToModalidadeFrete}, "0")},
         Dentro(&T::Transporta, TCampos<A>{Texto("CNPJCPF", &A::CNPJCPF), Texto(Ou("xNome", "NomeRazao"), &A::xNome),
                                           Texto("IE", &A::IE), Texto(Ou("xEnder", "Endereco"), &A::xEnder),
                                           Texto(Ou("xMun", "Cidade"), &A::xMun), Texto("UF", &A::UF)}),
         Dentro(&T::retTransp, TCampos<R>{Decimal(Ou("vServ", "ValorServico"), &R::vServ),
                                          Decimal(Ou("vBCRet", "ValorBase"), &R::vBCRet),
                                          Decimal(Ou("pICMSRet", "Aliquota"), &R::pICMSRet),
                                          Decimal(Ou("vICMSRet", "Valor"), &R::vICMSRet), Texto("CFOP", &R::CFOP),
                                          Inteiro(Ou("cMunFG", "CidadeCod"), &R::cMunFG)}),
         Dentro(&T::veicTransp,
                TCampos<V>{Texto("Placa", &V::placa), Texto("UFPlaca", &V::UF), Texto("RNTC", &V::RNTC)}),
         {Texto("vagao", &T::vagao), Texto("balsa", &T::balsa)}});
}

// Volumes bring their seals along as a nested list, so this covers two levels below the transport
// group.
TSubListas<TTransp> ListasTransp() {
    return {Filha(&TTransp::Reboque, ListaReboques()), Filha(&TTransp::Vol, ListaVolumes())};
}

TCampos<TFat> CamposFatura() {
    return {Texto(Ou("nFat", "Numero"), &TFat::nFat), Decimal(Ou("vOrig", "ValorOriginal"), &TFat::vOrig),
            Decimal(Ou("vDesc", "ValorDesconto"), &TFat::vDesc), Decimal(Ou("vLiq", "ValorLiquido"), &TFat::vLiq)};
}

// The stop key has an older name too, and ChaveParadaSenao must stay equal to the one given to
// nDup in the fields.
TLista<TDupCollectionItem> ListaDuplicatas() {
    using P = TDupCollectionItem;
    return {.Prefixo = "Duplicata",
            .ChaveParada = "nDup",
            .Campos = {Texto(Ou("nDup", "Numero"), &P::nDup), Data(Ou("dVenc", "DataVencimento"), &P::dVenc),
                       Decimal(Ou("vDup", "Valor"), &P::vDup)},
            .ParaNoVazio = true,
            .SecaoLida = SenaoSecao("dup"),
            .ChaveParadaSenao = "Numero"};
}

// The change is written once, into the section of the last payment: with three payments it goes to
// number 3.
void GravarPagamentos(TMemIniFile& Ini, const TpagCollection& Pagamentos) {
    GravarLista(Ini, Pagamentos, ListaPagamentos());
    // Without payments there is no section to hold the change, so it is not written.
    if (Pagamentos.Count() > 0)
        Ini.WriteString(SecaoNumerada("pag", Pagamentos.Count()), "vTroco", DecimalIni(Pagamentos.vTroco));
}

void LerPagamentos(const TMemIniFile& Ini, TpagCollection& Pagamentos) {
    // The payments come first because their count bounds the loop below.
    LerLista(Ini, Pagamentos, ListaPagamentos());
    // Every payment's section is checked, not just the last, so a change noted on an earlier
    // payment is found. If several hold one, the last positive value wins: 5.00, 0 and 2.00 give
    // 2.00.
    for (int n = 1; n <= Pagamentos.Count(); ++n) {
        // Rounding precedes the test, so 0.00004 becomes 0 and is ignored. When no section gives a
        // positive amount, vTroco is not assigned here.
        const double Troco = ArredondarDecimal(LerDecimalIni(Ini, SecaoNumerada("pag", n), "vTroco"), 4);
        if (Troco > 0) Pagamentos.vTroco = Troco;
    }
}

}  // namespace nfe::ini
