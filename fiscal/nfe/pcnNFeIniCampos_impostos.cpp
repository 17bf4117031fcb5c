// Rows of an item's tax sections in the NF-e INI format: ICMS, the ICMS shared with the destination state, IPI,
// import tax, PIS and COFINS with their substitution groups, and the service tax.

#include <algorithm>
#include <functional>
#include <type_traits>

#include "fiscal/nfe/pcnNFeIniCampos.h"

namespace nfe::ini {

namespace {

using D = TDetCollectionItem;

// One flat set for every tax situation: no row depends on CST or CSOSN, so a new field needs only
// its row here. Where a key has a second, longer name, the short one is looked for first.
TCampos<TICMS> CamposICMS() {
    using I = TICMS;
    // Shared by motDesICMS and motDesICMSST, so both accept the same codes and fall back alike to
    // 0.
    const TPar<TpcnMotivoDesoneracaoICMS> Motivo{MotivoDesoneracaoICMSToStr, StrToMotivoDesoneracaoICMS};
    // CST falls back to 00 but CSOSN to no code, so the two rows do not treat a missing key the
    // same way.
    return {
        Codigo(Ou("orig", "Origem"), &I::orig, TPar<TpcnOrigemMercadoria>{OrigemMercadoriaToStr, StrToOrigemMercadoria},
               "0"),
        Codigo("CST", &I::CST, TPar<TpcnCSTIcms>{CSTIcmsToStr, StrToCSTIcms}, "00"),
        Codigo("CSOSN", &I::CSOSN, TPar<TpcnCSOSNIcms>{CSOSNIcmsToStr, StrToCSOSNIcms}, ""),
        Codigo(Ou("modBC", "Modalidade"), &I::modBC,
               TPar<TpcnDeterminacaoBaseIcms>{DeterminacaoBaseIcmsToStr, StrToDeterminacaoBaseIcms}, "0"),
        Decimal(Ou("pRedBC", "PercentualReducao"), &I::pRedBC),
        Decimal(Ou("vBC", "ValorBase"), &I::vBC),
        Decimal(Ou("pICMS", "Aliquota"), &I::pICMS),
        Decimal(Ou("vICMS", "Valor"), &I::vICMS),
        Decimal(Ou("vBCFCP", "ValorBaseFCP"), &I::vBCFCP),
        Decimal(Ou("pFCP", "PercentualFCP"), &I::pFCP),
        Decimal(Ou("vFCP", "ValorFCP"), &I::vFCP),
        Codigo(Ou("modBCST", "ModalidadeST"), &I::modBCST,
               TPar<TpcnDeterminacaoBaseIcmsST>{DeterminacaoBaseIcmsSTToStr, StrToDeterminacaoBaseIcmsST}, "0"),
        Decimal(Ou("pMVAST", "PercentualMargemST"), &I::pMVAST),
        Decimal(Ou("pRedBCST", "PercentualReducaoST"), &I::pRedBCST),
        Decimal(Ou("vBCST", "ValorBaseST"), &I::vBCST),
        Decimal(Ou("pICMSST", "AliquotaST"), &I::pICMSST),
        Decimal(Ou("vICMSST", "ValorST"), &I::vICMSST),
        Decimal(Ou("vBCFCPST", "ValorBaseFCPST"), &I::vBCFCPST),
        Decimal(Ou("pFCPST", "PercentualFCPST"), &I::pFCPST),
        Decimal(Ou("vFCPST", "ValorFCPST"), &I::vFCPST),
        Texto("UFST", &I::UFST),
        Decimal("pBCOp", &I::pBCOp),
        Decimal("vBCSTRet", &I::vBCSTRet),
        Decimal("pST", &I::pST),
        Decimal("vICMSSTRet", &I::vICMSSTRet),
        Decimal(Ou("vBCFCPSTRet", "ValorBaseFCPSTRes"), &I::vBCFCPSTRet),
        Decimal(Ou("pFCPSTRet", "PercentualFCPSTRet"), &I::pFCPSTRet),
        Decimal(Ou("vFCPSTRet", "ValorFCPSTRet"), &I::vFCPSTRet),
        Codigo("motDesICMS", &I::motDesICMS, Motivo, "0"),
        Decimal("pCredSN", &I::pCredSN),
        Decimal("vCredICMSSN", &I::vCredICMSSN),
        Decimal("vBCSTDest", &I::vBCSTDest),
        Decimal("vICMSSTDest", &I::vICMSSTDest),
        Decimal("vICMSDeson", &I::vICMSDeson),
        Decimal("vICMSOp", &I::vICMSOp),
        Decimal("pDif", &I::pDif),
        Decimal("vICMSDif", &I::vICMSDif),
        Decimal("pRedBCEfet", &I::pRedBCEfet),
        Decimal("vBCEfet", &I::vBCEfet),
        Decimal("pICMSEfet", &I::pICMSEfet),
        Decimal("vICMSEfet", &I::vICMSEfet),
        Decimal("vICMSSubstituto", &I::vICMSSubstituto),
        Decimal("vICMSSTDeson", &I::vICMSSTDeson),
        Codigo("motDesICMSST", &I::motDesICMSST, Motivo, "0"),
        Decimal("pFCPDif", &I::pFCPDif),
        Decimal("vFCPDif", &I::vFCPDif),
        Decimal("vFCPEfet", &I::vFCPEfet),
    };
}

// These keys have no second names. ImpostosDoItem tests vBCUFDest alone before reading the group,
// so a section without it is passed over whatever else it holds.
TCampos<TICMSUFDest> CamposICMSUFDest() {
    using U = TICMSUFDest;
    return {Decimal("vBCUFDest", &U::vBCUFDest),           Decimal("vBCFCPUFDest", &U::vBCFCPUFDest),
            Decimal("pICMSUFDest", &U::pICMSUFDest),       Decimal("pICMSInter", &U::pICMSInter),
            Decimal("pICMSInterPart", &U::pICMSInterPart), Decimal("vICMSUFDest", &U::vICMSUFDest),
            Decimal("vICMSUFRemet", &U::vICMSUFRemet),     Decimal("pFCPUFDest", &U::pFCPUFDest),
            Decimal("vFCPUFDest", &U::vFCPUFDest)};
}

// Rows read only where the section's key Chave names a code the conversion knows.
template <class G, class E>
TCampos<G> SeCodigoConhecido(const std::string& Chave, TPar<E> Par, TCampos<G> Campos) {
    // Chave and Par are captured by value because the test lives on in the rows. LidasSe gates the
    // reading only; what is written is decided elsewhere.
    return LidasSe<G>(
        [Chave, Par](const TMemIniFile& Ini, const std::string& Sec) {
            // The conversion reports through ok whether it knew the code. Its result is dropped,
            // since the CST row does the actual reading; a missing key is tested as empty text.
            bool ok = false;
            Par.DeTexto(ok, Ini.ReadString(Sec, Chave, ""));
            return ok;
        },
        std::move(Campos));
}

TCampos<TIPI> CamposIPI() {
    using I = TIPI;
    const TPar<TpcnCstIpi> Par{CstIpiToStr, StrToCstIpi};
    // CST stands outside the gate, so it is read by its own row even when its code is unknown, and
    // only the remaining keys are then skipped. Writing has no condition here: once ImpostosDoItem
    // lets the group through, all its rows go out.
    return Juntar<I>(
        {{Codigo("CST", &I::CST, Par, "")},
         SeCodigoConhecido<I>(
             "CST", Par,
             {Texto(Ou("cEnq", "CodigoEnquadramento"), &I::cEnq), Texto(Ou("clEnq", "ClasseEnquadramento"), &I::clEnq),
              Texto(Ou("CNPJProd", "CNPJProdutor"), &I::CNPJProd), Texto(Ou("cSelo", "CodigoSeloIPI"), &I::cSelo),
              Inteiro(Ou("qSelo", "QuantidadeSelos"), &I::qSelo), Decimal(Ou("vBC", "ValorBase"), &I::vBC),
              Decimal(Ou("qUnid", "Quantidade"), &I::qUnid), Decimal(Ou("vUnid", "ValorUnidade"), &I::vUnid),
              Decimal(Ou("pIPI", "Aliquota"), &I::pIPI), Decimal(Ou("vIPI", "Valor"), &I::vIPI)})});
}

TCampos<TII> CamposII() {
    // The base is written as vBc, in the spelling of the member, but looked for as vBC and then
    // ValorBase.
    return {Decimal({"vBc", {"vBC", "ValorBase"}}, &TII::vBc),
            Decimal(Ou("vDespAdu", "ValorDespAduaneiras"), &TII::vDespAdu), Decimal(Ou("vII", "ValorII"), &TII::vII),
            Decimal(Ou("vIOF", "ValorIOF"), &TII::vIOF)};
}

// PIS or COFINS: the CST, then the values, each written only for the CSTs that carry it (rate for 01, 02 and 99,
// quantity for 03 and 99) and read whenever the CST is a known one. Tributo names the rate and value keys.
template <class G, class E>
TCampos<G> CamposContribuicao(const std::string& Tributo, TPar<E> Par, Currency G::*Aliquota, Currency G::*Valor) {
    // Builds a write test from a list of codes. The group's CST is compared in its text form, the
    // one the file uses, so the lists below read like the codes in the INI. Both captures are
    // copies because the test outlives this call.
    const auto Para = [Par](std::vector<std::string> Csts) {
        return
            [Par, Csts](const G& g) { return std::find(Csts.begin(), Csts.end(), Par.ParaTexto(g.CST)) != Csts.end(); };
    };
    // Two gates are nested: the outer one stops reading on an unknown CST, the inner ones choose
    // what is written. With CST 03, the quantity, its rate and the value go out; with 99 all five
    // values do; with 04 only CST itself. For Tributo COFINS the composed keys are pCOFINS and
    // vCOFINS.
    return Juntar<G>(
        {{Codigo("CST", &G::CST, Par, "")},
         SeCodigoConhecido<G>(
             "CST", Par,
             Juntar<G>(
                 {GravadasSe<G>(Para({"01", "02", "99"}), {Decimal(Ou("vBC", "ValorBase"), &G::vBC),
                                                           Decimal(Ou("p" + Tributo, "Aliquota"), Aliquota)}),
                  GravadasSe<G>(Para({"03", "99"}), {Decimal(Ou("qBCProd", "Quantidade"), &G::qBCProd),
                                                     Decimal(Ou("vAliqProd", "ValorAliquota"), &G::vAliqProd)}),
                  GravadasSe<G>(Para({"01", "02", "03", "99"}), {Decimal(Ou("v" + Tributo, "Valor"), Valor)})}))});
}

// The substitution groups are read when a key of the deciding pair is present: ValorBase with Quantidade when
// either of them is, else vBC with qBCProd; both present and empty is no group.
bool SubstituicaoInformada(const TMemIniFile& Ini, const std::string& Secao) {
    // The two defaults join to FIM only when both keys are missing. Quantidade=10 alone gives F10,
    // which counts as present; ValorBase present but empty, without Quantidade, gives IM and
    // counts too. Both present and empty give an empty text.
    std::string Par = Ini.ReadString(Secao, "ValorBase", "F") + Ini.ReadString(Secao, "Quantidade", "IM");
    // Reached only when both ValorBase and Quantidade are missing. If they are present and empty,
    // the second pair is not consulted and the group is not read.
    if (Par == "FIM") Par = Ini.ReadString(Secao, "vBC", "F") + Ini.ReadString(Secao, "qBCProd", "IM");
    // FIM here means that all four keys are missing.
    return !Par.empty() && Par != "FIM";
}

// The keys of a substitution group that differ between PIS and COFINS.
struct TChavesSubstituicao {
    // Each of these has one name for writing and its own list for reading, which is how PIS can
    // write vBc while COFINS writes vBC.
    TChave Base, Aliquota, Valor;
    // A single name, with no alternative on reading.
    std::string Soma;
};

// The members come in as pointers because the two groups spell them differently, vBc and pPis
// against vBC and pCOFINS. qBCProd and vAliqProd have the same name in both, so they are named
// directly and any G used here must have them.
template <class G, class E>
TCampos<G> CamposSubstituicao(const TChavesSubstituicao& Chaves, Currency G::*Base, Currency G::*Aliquota,
                              Currency G::*Valor, E G::*Soma, TPar<E> ParSoma) {
    // The rows carry no gate: SubstituicaoInformada decides about reading and the base above zero
    // about writing, both given in ImpostosDoItem. An absent sum indicator falls back to no code.
    return {Decimal(Chaves.Base, Base),
            Decimal(Chaves.Aliquota, Aliquota),
            Decimal(Ou("qBCProd", "Quantidade"), &G::qBCProd),
            Decimal(Ou("vAliqProd", "AliquotaValor"), &G::vAliqProd),
            Decimal(Chaves.Valor, Valor),
            Codigo(Chaves.Soma, Soma, ParSoma, "")};
}

// The base: ValorBase before vBC, here alone.
const TChave BaseISSQN{"vBC", {"ValorBase", "vBC"}};

// Stricter than the other groups' tests: the base must be given and also be above zero. With vBC=0
// the service tax is not read, even if its other keys are filled; with vBC=150 it is.
bool ISSQNInformado(const TMemIniFile& Ini, const std::string& Secao) {
    const std::string Chave = ChaveLida(Ini, Secao, BaseISSQN);
    // The key is tested for a value before it is read as a number. The comparison matches the
    // write condition in ImpostosDoItem, so a group that was written is also accepted on reading.
    return Informada(Ini, Secao, Chave) && LerDecimalIni(Ini, Secao, Chave) > 0;
}

TCampos<TISSQN> CamposISSQN() {
    using S = TISSQN;
    // The base row uses the same TChave as ISSQNInformado, so the value stored is the one that was
    // tested. A missing cPais is read as 1058, while cSitTrib, indISS and indIncentivo fall back
    // to no code.
    return {Decimal(BaseISSQN, &S::vBC),
            Decimal(Ou("vAliq", "Aliquota"), &S::vAliq),
            Decimal(Ou("vISSQN", "ValorISSQN"), &S::vISSQN),
            InteiroEstrito(Ou("cMunFG", "MunicipioFatoGerador"), &S::cMunFG),
            Texto(Ou("cListServ", "CodigoServico"), &S::cListServ),
            Codigo("cSitTrib", &S::cSitTrib, TPar<TpcnISSQNcSitTrib>{ISSQNcSitTribToStr, StrToISSQNcSitTrib}, ""),
            Decimal(Ou("vDeducao", "ValorDeducao"), &S::vDeducao),
            Decimal(Ou("vOutro", "ValorOutro"), &S::vOutro),
            Decimal(Ou("vDescIncond", "ValorDescontoIncondicional"), &S::vDescIncond),
            Decimal(Ou("vDescCond", "vDescontoCondicional"), &S::vDescCond),
            Decimal(Ou("vISSRet", "ValorISSRetido"), &S::vISSRet),
            Codigo("indISS", &S::indISS, TPar<TpcnindISS>{IndISSToStr, StrToIndISS}, ""),
            Texto("cServico", &S::cServico),
            Inteiro("cMun", &S::cMun),
            Inteiro("cPais", &S::cPais, 1058),
            Texto("nProcesso", &S::nProcesso),
            Codigo("indIncentivo", &S::indIncentivo, TPar<TpcnindIncentivo>{IndIncentivoToStr, StrToIndIncentivo}, "")};
}

// A tax group of the item, in the section of the same name; G is taken from the member alone.
template <class G>
TSubLista<D> Imposto(const std::string& Secao, G TImposto::*Grupo, TPresente Presente,
                     std::type_identity_t<std::function<bool(const G&)>> Gravavel,
                     std::type_identity_t<TCampos<G>> Campos) {
    // The accessor takes its argument as auto&, so one lambda serves both the item being filled
    // and the const item being written. Grupo is captured by value, which lets the sublist be kept
    // after this call.
    return Unica<G>(
        Secao, Secao, std::move(Presente), [Grupo](auto& d) -> auto& { return d.Imposto.*Grupo; },
        [Grupo, Gravavel](const D& d) { return Gravavel(d.Imposto.*Grupo); }, std::move(Campos));
}

// The write condition of the groups that go out for every item, even with all their values at
// zero.
template <class G>
bool Sempre(const G&) {
    return true;
}

}  // namespace

// Ties each tax group to its section, the test that lets it be read, the test that lets it be
// written, and its rows. The two tests look at different things, the keys in the file and the
// values in the item, so a new group needs both.
TSubListas<TDetCollectionItem> ImpostosDoItem() {
    using T = TImposto;
    // ICMS, ICMSUFDEST, PIS and COFINS are written unconditionally; II, the substitution groups
    // and ISSQN need a base above zero. IPI goes out with a base, quantity or value above zero,
    // and also when cEnq is 999, which lets a group with no amounts through. For reading, ICMS
    // tests CST if that key is present, otherwise CSOSN.
    return {
        Imposto("ICMS", &T::ICMS, PrimeiraInformada({"CST", "CSOSN"}), Sempre<TICMS>, CamposICMS()),
        Imposto("ICMSUFDEST", &T::ICMSUFDest, PrimeiraInformada({"vBCUFDest"}), Sempre<TICMSUFDest>,
                CamposICMSUFDest()),
        Imposto<TIPI>(
            "IPI", &T::IPI, PrimeiraInformada({"CST"}),
            [](const TIPI& i) { return i.vBC > 0 || i.qUnid > 0 || i.vIPI > 0 || i.cEnq == "999"; }, CamposIPI()),
        Imposto<TII>(
            "II", &T::II, PrimeiraInformada({"vBC", "ValorBase"}), [](const TII& i) { return i.vBc > 0; }, CamposII()),
        Imposto("PIS", &T::PIS, PrimeiraInformada({"CST"}), Sempre<TPIS>,
                CamposContribuicao<TPIS>("PIS", TPar<TpcnCstPis>{CstPisToStr, StrToCstPis}, &TPIS::pPIS, &TPIS::vPIS)),
        Imposto<TPISST>(
            "PISST", &T::PISST, SubstituicaoInformada, [](const TPISST& p) { return p.vBc > 0; },
            CamposSubstituicao<TPISST>(
                {{"vBc", {"vBC", "ValorBase"}}, Ou("pPis", "AliquotaPerc"), Ou("vPIS", "ValorPISST"), "indSomaPISST"},
                &TPISST::vBc, &TPISST::pPis, &TPISST::vPIS, &TPISST::indSomaPISST,
                TPar<TIndSomaPISST>{IndSomaPISSTToStr, StrToIndSomaPISST})),
        Imposto("COFINS", &T::COFINS, PrimeiraInformada({"CST"}), Sempre<TCOFINS>,
                CamposContribuicao<TCOFINS>("COFINS", TPar<TpcnCstCofins>{CstCofinsToStr, StrToCstCofins},
                                            &TCOFINS::pCOFINS, &TCOFINS::vCOFINS)),
        Imposto<TCOFINSST>(
            "COFINSST", &T::COFINSST, SubstituicaoInformada, [](const TCOFINSST& c) { return c.vBC > 0; },
            CamposSubstituicao<TCOFINSST>({Ou("vBC", "ValorBase"), Ou("pCOFINS", "AliquotaPerc"),
                                           Ou("vCOFINS", "ValorCOFINSST"), "indSomaCOFINSST"},
                                          &TCOFINSST::vBC, &TCOFINSST::pCOFINS, &TCOFINSST::vCOFINS,
                                          &TCOFINSST::indSomaCOFINSST,
                                          TPar<TIndSomaCOFINSST>{IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST})),
        Imposto<TISSQN>(
            "ISSQN", &T::ISSQN, ISSQNInformado, [](const TISSQN& i) { return i.vBC > 0; }, CamposISSQN()),
    };
}

}  // namespace nfe::ini
