// Rows of the identification, referenced-document and party sections of the NF-e INI format.

#include "fiscal/nfe/pcnNFeIniCampos.h"

#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe::ini {

namespace {

// The first name is the one written; the names in braces are those looked for when reading, in
// that order. Every party section therefore writes CNPJCPF, even when the number is a CPF.
const TChave CNPJCPF{"CNPJCPF", {"CNPJ", "CNPJCPF", "CPF"}};

// The issuer's and the recipient's address; the number and complement keep the group's own where no key holds
// one ("SEM NUMERO", the issuer's preset).
TCampos<TenderEmit> CamposEndereco() {
    using E = TenderEmit;
    // The country rows carry 1058 and BRASIL as fallbacks, so an address that says nothing of its
    // country is read as Brazilian.
    return {Texto({"xLgr", {"xLgr", "Logradouro"}}, &E::xLgr),
            TextoSeInformado({"nro", {"nro", "Numero"}}, &E::nro),
            TextoSeInformado({"xCpl", {"xCpl", "Complemento"}}, &E::xCpl),
            Texto({"xBairro", {"xBairro", "Bairro"}}, &E::xBairro),
            Inteiro({"cMun", {"cMun", "CidadeCod"}}, &E::cMun),
            Texto({"xMun", {"xMun", "Cidade"}}, &E::xMun),
            Texto("UF", &E::UF),
            Inteiro("CEP", &E::CEP),
            Inteiro({"cPais", {"cPais", "PaisCod"}}, &E::cPais, 1058),
            Texto({"xPais", {"xPais", "Pais"}}, &E::xPais, "BRASIL"),
            Texto("Fone", &E::fone)};
}

TCampos<TRefNF> CamposRefNF() {
    using R = TRefNF;
    // The model goes out as Modelo, but mod is looked for first on reading. Here it is a number,
    // while CamposRefNFP holds it as text.
    return {Inteiro("cUF", &R::cUF, FaixaCodigoUF),
            Texto("AAMM", &R::AAMM),
            Texto("CNPJ", &R::CNPJ),
            Inteiro({"Modelo", {"mod", "Modelo"}}, &R::modelo),
            Inteiro("Serie", &R::serie, FaixaSerie),
            Inteiro("nNF", &R::nNF, FaixaNumeroDocumento)};
}

TCampos<TRefNFP> CamposRefNFP() {
    using R = TRefNFP;
    // The producer's number is written under CNPJ whichever of the two kinds it is, and read from
    // CNPJ, CPF or CNPJCPF, in an order that differs from the party sections' key.
    return {Inteiro("cUF", &R::cUF, FaixaCodigoUF),
            Texto("AAMM", &R::AAMM),
            Texto({"CNPJ", {"CNPJ", "CPF", "CNPJCPF"}}, &R::CNPJCPF),
            Texto("IE", &R::IE),
            Texto({"Modelo", {"mod", "Modelo"}}, &R::modelo),
            Inteiro("Serie", &R::serie, FaixaSerie),
            Inteiro("nNF", &R::nNF, FaixaNumeroDocumento)};
}

// The coupon's model goes out as modelo and comes in as mod or ModECF.
TCampos<TRefECF> CamposRefECF() {
    using R = TRefECF;
    // One conversion pair serves both rows for modelo. Each row works in one direction only, so
    // the member is neither written twice nor overwritten by a second read.
    const TPar<TpcnECFModRef> Par{ECFModRefToStr, StrToECFModRef};
    return {Codigo("modelo", &R::modelo, Par, "", TUso::Escrita),
            Codigo({"mod", {"mod", "ModECF"}}, &R::modelo, Par, "", TUso::Leitura), Texto("nECF", &R::nECF),
            Texto("nCOO", &R::nCOO)};
}

// One kind of referenced document, with what both directions need. GravarReferencias and
// LerReferencias walk the same table, so a new kind is added there, and in ChavesDoTipo if it is
// to be recognised without Tipo.
struct TTipoReferencia {
    const char* Tipo;   // as written; read in upper case
    const char* Chave;  // the key that names the kind when Tipo is missing
    // Whether an item is of this kind, judged by the one field that identifies it.
    std::function<bool(const TNFrefCollectionItem&)> Nomeia;
    // Writes the kind's own keys only; GravarReferencias has already written Tipo.
    std::function<void(TMemIniFile&, const std::string&, const TNFrefCollectionItem&)> Gravar;
    // Fills the part of the item that belongs to this kind and leaves the others as they were.
    std::function<void(const TMemIniFile&, const std::string&, TNFrefCollectionItem&)> Ler;
};

// The kinds in the writer's order of precedence.
const std::vector<TTipoReferencia>& TiposReferencia() {
    using R = TNFrefCollectionItem;
    // Built on the first call and shared afterwards. The order matters because the writer stops at
    // the first match: an item with both refNFe and RefNF.CNPJ filled goes out as NFe. Trim makes
    // a field of blanks count as empty.
    static const std::vector<TTipoReferencia> Tipos = {
        {"NFe", "refNFe", [](const R& r) { return !Trim(r.refNFe).empty(); },
         [](TMemIniFile& Ini, const std::string& S, const R& r) { Ini.WriteString(S, "refNFe", r.refNFe); },
         [](const TMemIniFile& Ini, const std::string& S, R& r) { r.refNFe = Ini.ReadString(S, "refNFe", ""); }},
        {"NF", "CNPJ", [](const R& r) { return !Trim(r.RefNF.CNPJ).empty(); },
         [](TMemIniFile& Ini, const std::string& S, const R& r) { Gravar(Ini, S, r.RefNF, CamposRefNF()); },
         [](const TMemIniFile& Ini, const std::string& S, R& r) { Ler(Ini, S, r.RefNF, CamposRefNF()); }},
        {"NFP", "IE", [](const R& r) { return !Trim(r.RefNFP.CNPJCPF).empty(); },
         [](TMemIniFile& Ini, const std::string& S, const R& r) { Gravar(Ini, S, r.RefNFP, CamposRefNFP()); },
         [](const TMemIniFile& Ini, const std::string& S, R& r) { Ler(Ini, S, r.RefNFP, CamposRefNFP()); }},
        {"CTe", "refCTe", [](const R& r) { return !Trim(r.refCTe).empty(); },
         [](TMemIniFile& Ini, const std::string& S, const R& r) { Ini.WriteString(S, "refCTe", r.refCTe); },
         [](const TMemIniFile& Ini, const std::string& S, R& r) { r.refCTe = Ini.ReadString(S, "refCTe", ""); }},
        {"ECF", "nECF", [](const R& r) { return !Trim(r.RefECF.nCOO).empty(); },
         [](TMemIniFile& Ini, const std::string& S, const R& r) { Gravar(Ini, S, r.RefECF, CamposRefECF()); },
         [](const TMemIniFile& Ini, const std::string& S, R& r) { Ler(Ini, S, r.RefECF, CamposRefECF()); }},
    };
    return Tipos;
}

// The kind of a section without Tipo: the first of these keys with a value.
const char* const ChavesDoTipo[][2] = {
    {"refNFe", "NFE"}, {"refCTe", "CTE"}, {"nECF", "ECF"}, {"IE", "NFP"}, {"CNPJ", "NF"}};

// The kind the section names, in upper case; "" when it names none.
std::string TipoLido(const TMemIniFile& Ini, const std::string& Secao) {
    // FIM stands for a missing key, which tells it apart from nothing else: an empty Tipo, a
    // missing one and one that reads FIM all lead to the search by keys below.
    const std::string Tipo = Ini.ReadString(Secao, "Tipo", "FIM");
    if (!Tipo.empty() && Tipo != "FIM") return UpperCase(Tipo);
    // IE must come before CNPJ, because a producer's section may hold both: IE with CNPJ gives
    // NFP, CNPJ alone gives NF. The names returned are in upper case, as the caller compares them.
    for (const auto& [Chave, Nome] : ChavesDoTipo)
        if (!Ini.ReadString(Secao, Chave, "").empty()) return Nome;
    return "";
}

}  // namespace

// With neither section in the file the old name is returned, so the result does not prove that the
// section exists.
std::string SecaoLida(const TMemIniFile& Ini, const std::string& Nova, const std::string& Antiga) {
    return Ini.SectionExists(Nova) ? Nova : Antiga;
}

// A missing key, an empty value and the literal text FIM all count as not given, since FIM is the
// default that marks absence.
bool Informada(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave) {
    const std::string Valor = Ini.ReadString(Secao, Chave, "FIM");
    return !Valor.empty() && Valor != "FIM";
}

TPresente PrimeiraInformada(std::vector<std::string> Chaves) {
    // The first key is copied before the vector is moved from in the next statement. Chaves must
    // hold at least one key, as front() on an empty vector is undefined.
    std::string Primeira = Chaves.front();
    // Only the key that ChaveLida picks is tested, not the whole list; AlgumaPreenchida is the
    // test for any of them.
    return [Chave = TChave(std::move(Primeira), std::move(Chaves))](const TMemIniFile& Ini, const std::string& Secao) {
        return Informada(Ini, Secao, ChaveLida(Ini, Secao, Chave));
    };
}

// Gives a list a preferred section to read from: the numbered one under Prefixo if it exists, else
// the section the list would have read anyway. The choice is made again for each entry, so one
// file may mix both forms.
TSecaoLida AntesSecao(const std::string& Prefixo) {
    return [Prefixo](const TMemIniFile& Ini, const std::string& Secao, const std::string& Posicao, int Numero) {
        // The position goes between the prefix and the number, so the entries of a nested list are
        // told apart by their parent.
        const std::string Antes = SecaoNumerada(Prefixo + Posicao, Numero);
        return Ini.SectionExists(Antes) ? Antes : Secao;
    };
}

TCampos<TNFe> CamposInfNFe(const TContexto& Contexto) {
    // ID has no reader, hence the nullptr and TUso::Escrita; code that wraps or calls Ler must
    // allow for such a row.
    return {{"ID", TUso::Escrita, [](const TNFe& n) { return n.infNFe.ID; }, nullptr},
            {"Versao", TUso::Ambos, [](const TNFe& n) { return RealIni(n.infNFe.GetVersao()); },
             [Padrao = Contexto.Versao](TNFe& n, const TMemIniFile& Ini, const std::string& Sec) {
                 // A missing key takes the version from the context, which was copied into the
                 // lambda because the rows may outlive Contexto. Text that is no number falls back
                 // to 0, not to the context's version.
                 n.infNFe.Versao = TextoParaDecimalDef(Ini.ReadString(Sec, "Versao", Padrao), 0);
             }}};
}

TCampos<TIde> CamposIde(const TContexto& Contexto) {
    using I = TIde;
    // cUF is written here but not read, because LerOrigem settles it once the issuer's state is
    // known. tpAmb and tpEmis take their defaults from the context, so a file without them follows
    // the caller's settings. hSaiEnt is the opposite of cUF: read, but not written as a key of its
    // own.
    return {
        Inteiro("cUF", &I::cUF, 0, TUso::Escrita),
        Inteiro({"cNF", {"cNF", "Codigo"}}, &I::cNF),
        Texto({"natOp", {"natOp", "NaturezaOperacao"}}, &I::natOp),
        Codigo({"indPag", {"indPag", "FormaPag"}}, &I::indPag,
               TPar<TpcnIndicadorPagamento>{IndicadorPagamentoToStr, StrToIndicadorPagamento}, "0"),
        Inteiro({"Modelo", {"mod", "Modelo"}}, &I::modelo, 65),
        Inteiro("Serie", &I::serie, FaixaSerie, 1),
        Inteiro({"nNF", {"nNF", "Numero"}}, &I::nNF, FaixaNumeroDocumento),
        DataHora({"dhEmi", {"dhEmi", "dEmi", "Emissao"}}, &I::dEmi),
        DataHora({"dhSaiEnt", {"dhSaiEnt", "dSaiEnt", "Saida"}}, &I::dSaiEnt),
        Codigo({"tpNF", {"tpNF", "Tipo"}}, &I::tpNF, TPar<TpcnTipoNFe>{TipoNFeToStr, StrToTipoNFe}, "1"),
        Codigo("idDest", &I::idDest, TPar<TpcnDestinoOperacao>{DestinoOperacaoToStr, StrToDestinoOperacao}, "1"),
        Inteiro("cMunFG", &I::cMunFG),
        Codigo("tpAmb", &I::tpAmb, TPar<TpcnTipoAmbiente>{TipoAmbienteToStr, StrToTipoAmbiente}, Contexto.tpAmb),
        Codigo("tpImp", &I::tpImp, TPar<TpcnTipoImpressao>{TipoImpressaoToStr, StrToTipoImpressao}, "1"),
        Codigo("tpemis", &I::tpEmis, TPar<TpcnTipoEmissao>{TipoEmissaoToStr, StrToTipoEmissao}, Contexto.tpEmis),
        Codigo({"finNFe", {"finNFe", "Finalidade"}}, &I::finNFe,
               TPar<TpcnFinalidadeNFe>{FinalidadeNFeToStr, StrToFinalidadeNFe}, "0"),
        Codigo("indFinal", &I::indFinal, TPar<TpcnConsumidorFinal>{ConsumidorFinalToStr, StrToConsumidorFinal}, "0"),
        Codigo("indPres", &I::indPres, TPar<TpcnPresencaComprador>{PresencaCompradorToStr, StrToPresencaComprador},
               "0"),
        Codigo("indIntermed", &I::indIntermed, TPar<TindIntermed>{IndIntermedToStr, StrToIndIntermed}, ""),
        Codigo("procEmi", &I::procEmi, TPar<TpcnProcessoEmissao>{ProcessoEmissaoToStr, StrToProcessoEmissao}, "0"),
        Texto("verProc", &I::verProc, "ROZuNFe"),
        Data("dhCont", &I::dhCont),
        Texto("xJust", &I::xJust),
        DataHora("hSaiEnt", &I::hSaiEnt, TUso::Leitura)};
}

// Each item gets one section, named by its place in the list. An item for which no kind's test
// holds writes nothing under its number.
void GravarReferencias(TMemIniFile& Ini, const TNFrefCollection& Referencias) {
    // The count is checked against the three-digit numbering before the first section is written.
    ConferirTamanhoLista("NFRef", Referencias.Count(), 3);
    for (int i = 0; i < Referencias.Count(); ++i) {
        // Items count from 0 and sections from 1, so item 0 goes to number 1, where the reader
        // starts.
        const std::string Secao = SecaoNumerada("NFRef", i + 1);
        for (const auto& Tipo : TiposReferencia())
            if (Tipo.Nomeia(Referencias[i])) {
                Ini.WriteString(Secao, "Tipo", Tipo.Tipo);
                Tipo.Gravar(Ini, Secao, Referencias[i]);
                // A section has room for one Tipo, so the kinds after the first match are left out
                // even if their fields are filled.
                break;
            }
    }
}

// Adds to the collection without clearing it, so items already there stay in front of those read.
void LerReferencias(const TMemIniFile& Ini, TNFrefCollection& Referencias) {
    for (int n = 1; n <= MaximoItens(3); ++n) {
        const std::string Secao = SecaoNumerada("NFref", n);
        const std::string Tipo = TipoLido(Ini, Secao);
        // A missing section answers every key with its default, so it names no kind and ends the
        // list, just as an empty section does.
        if (Tipo.empty()) break;
        TNFrefCollectionItem& Referencia = Referencias.New();
        // Both sides are in upper case, so the table's CTe matches a Tipo of cte as well as the
        // CTE that TipoLido derives from refCTe.
        for (const auto& t : TiposReferencia())
            if (UpperCase(t.Tipo) == Tipo) t.Ler(Ini, Secao, Referencia);
    }
}

TCampos<TEmit> CamposEmit() {
    using E = TEmit;
    // Dentro lifts the address rows onto the issuer, so the address keys stand in the same section
    // as the name and the registrations. CRT falls back to 3.
    return Juntar<E>(
        {{Texto(CNPJCPF, &E::CNPJCPF), Texto({"xNome", {"xNome", "Razao"}}, &E::xNome),
          Texto({"xFant", {"xFant", "Fantasia"}}, &E::xFant), Texto("IE", &E::IE), Texto("IEST", &E::IEST),
          Texto("IM", &E::IM), Texto("CNAE", &E::CNAE), Codigo("CRT", &E::CRT, TPar<TpcnCRT>{CRTToStr, StrToCRT}, "3")},
         Dentro(&E::EnderEmit, CamposEndereco())});
}

// Completes the identification from the issuer, so it must run after both groups have been read:
// it takes the state and city from the issuer's address and tests the cMunFG already read.
void LerOrigem(const TMemIniFile& Ini, const std::string& Secao, TNFe& NFe) {
    // A cUF key in this section comes first; the code derived from the issuer's UF is only the
    // fallback.
    NFe.Ide.cUF = LerInteiroIni(Ini, Secao, "cUF", SiglaParaCodigoUF(NFe.Emit.EnderEmit.UF), FaixaCodigoUF);
    // Zero means that the identification section gave no city. A value found there is kept;
    // otherwise cMunFG or CidadeCod of this section is used, and failing both, the city of the
    // issuer's address.
    if (NFe.Ide.cMunFG == 0)
        NFe.Ide.cMunFG = Ini.ReadInteger(Secao, ChaveInteiraLida(Ini, Secao, {"cMunFG", {"cMunFG", "CidadeCod"}}),
                                         NFe.Emit.EnderEmit.cMun);
}

TCampos<TAvulsa> CamposAvulsa() {
    using A = TAvulsa;
    // The CNPJ decides in both directions: with none in the group nothing is written, and with
    // none in the section nothing is read.
    return GravadasSe<A>(
        [](const A& a) { return !a.CNPJ.empty(); },
        SePreenchida<A>("CNPJ", {Texto("CNPJ", &A::CNPJ), Texto("xOrgao", &A::xOrgao), Texto("matr", &A::matr),
                                 Texto("xAgente", &A::xAgente), Texto("fone", &A::fone), Texto("UF", &A::UF),
                                 Texto("nDAR", &A::nDAR), Data("dEmi", &A::dEmi), Decimal("vDAR", &A::vDAR),
                                 Texto("repEmi", &A::repEmi), Data("dPag", &A::dPag)}));
}

TCampos<TDest> CamposDest() {
    using D = TDest;
    // The foreign id is a set of rows apart so that its gate covers nothing else: an ordinary
    // recipient gets no empty idEstrangeiro key, while the rest is still written. IM goes out but
    // is not read back.
    return Juntar<D>({GravadasSe<D>([](const D& d) { return !d.idEstrangeiro.empty(); },
                                    {Texto("idEstrangeiro", &D::idEstrangeiro)}),
                      {Texto(CNPJCPF, &D::CNPJCPF), Texto({"xNome", {"xNome", "NomeRazao"}}, &D::xNome),
                       Codigo("indIEDest", &D::indIEDest, TPar<TpcnindIEDest>{IndIEDestToStr, StrToIndIEDest}, "1"),
                       Texto("IE", &D::IE), Texto("ISUF", &D::ISUF), Texto("IM", &D::IM, "", TUso::Escrita),
                       Texto("Email", &D::Email)},
                      Dentro(&D::EnderDest, CamposEndereco())});
}

// The writer puts out the number and the address up to UF; the name, postal code, country,
// contacts and IE are accepted on reading only.
TCampos<TRetirada> CamposLocal() {
    using L = TRetirada;
    // The reader's gate: the first present of CNPJ, CPF and CNPJCPF holds a value.
    TCampos<L> Campos = Juntar<L>(
        {{Texto(CNPJCPF, &L::CNPJCPF), Texto("xLgr", &L::xLgr), Texto("nro", &L::nro), Texto("xCpl", &L::xCpl),
          Texto("xBairro", &L::xBairro), Inteiro("cMun", &L::cMun), Texto("xMun", &L::xMun), Texto("UF", &L::UF)},
         SoLeitura<L>({Texto("xNome", &L::xNome), Inteiro("CEP", &L::CEP),
                       Inteiro({"cPais", {"cPais", "PaisCod"}}, &L::cPais, 1058),
                       Texto({"xPais", {"xPais", "Pais"}}, &L::xPais, "BRASIL"), Texto("Fone", &L::fone),
                       Texto("Email", &L::Email), Texto("IE", &L::IE)})});
    // Runs after Juntar so that the read-only rows are gated too. The capture copies the old
    // reader before c.Ler is replaced, otherwise the row would call itself. Each row here has a
    // reader; one without, like ID in CamposInfNFe, would leave l empty.
    for (auto& c : Campos)
        c.Ler = [l = c.Ler](L& g, const TMemIniFile& Ini, const std::string& Sec) {
            // Without a number the row does not run at all, so not even the fallbacks 1058 and
            // BRASIL are stored and the group keeps what it had.
            if (!Ini.ReadString(Sec, ChaveLida(Ini, Sec, CNPJCPF), "").empty()) l(g, Ini, Sec);
        };
    // The writer's gate looks at the value in the group, as the reader's looks at the key in the
    // section; neither affects the other.
    return GravadasSe<L>([](const L& l) { return !l.CNPJCPF.empty(); }, Campos);
}

void GravarAutorizados(TMemIniFile& Ini, const TautXMLCollection& Autorizados) {
    // Two digits here, because the sections below are numbered with two; both widths have to
    // change together.
    ConferirTamanhoLista("autXML", Autorizados.Count(), 2);
    for (int i = 0; i < Autorizados.Count(); ++i)
        Ini.WriteString(SecaoNumerada("autXML", i + 1, 2), "CNPJCPF", Autorizados[i].CNPJCPF);
}

// Accepts sections numbered with three digits or with two, though the writer uses two. The choice
// is made for each entry, so a file that mixes them is read through.
void LerAutorizados(const TMemIniFile& Ini, TautXMLCollection& Autorizados) {
    // Punctuation is dropped before the test for emptiness: 123.456.789-09 becomes 12345678909,
    // and a value without digits counts as missing.
    const auto Digitos = [&Ini](const std::string& Secao) {
        return SomenteDigitos(Ini.ReadString(Secao, ChaveLida(Ini, Secao, CNPJCPF), ""));
    };
    for (int n = 1; n <= MaximoItens(3); ++n) {
        std::string Numero = Digitos(SecaoNumerada("autXML", n, 3));
        // The two-digit name is tried only while n fits in two digits; from there on the
        // three-digit one stands alone.
        if (Numero.empty() && n <= MaximoItens(2)) Numero = Digitos(SecaoNumerada("autXML", n, 2));
        // The first number with no digits under either name ends the list, so entries after a gap
        // are not read.
        if (Numero.empty()) break;
        Autorizados.New().CNPJCPF = Numero;
    }
}

}  // namespace nfe::ini
