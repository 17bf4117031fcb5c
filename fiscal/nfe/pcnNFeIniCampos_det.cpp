// Rows of the item sections of the NF-e INI format: the product, then its NVE codes, batches, import
// declarations with their additions, export details, returned tax, vehicle, medicines, weapons, fuel and the
// item's observations. Every section of an item carries the item's number.

#include "fiscal/nfe/pcnNFeIniCampos.h"

#include "platform/rtl/Decimal.h"

namespace nfe::ini {

namespace {

using D = TDetCollectionItem;

// A value read where another field of the group, as just read, is the default.
template <class G, class V>
TCampo<G> PadraoDoCampo(std::string Chave, V G::*M, V G::*Padrao, std::function<std::string(V)> Escrever,
                        std::function<V(const TMemIniFile&, const std::string&, const std::string&, V)> Ler) {
    // The writer puts out the field itself and doesn't compare it with Padrao, so a uTrib equal to
    // uCom still gets its own key. Chave serves as both the written key and the only key tried, so
    // these rows accept no older name.
    return {Chave, TUso::Ambos, [M, Escrever](const G& g) { return Escrever(g.*M); },
            [M, Padrao, Chave, Ler](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                // Padrao is taken from the group at the moment this row is read, not when the row
                // is built. The row of the default field must therefore come earlier in the same
                // list, or this one falls back to whatever the group held before reading.
                g.*M = Ler(Ini, Sec, Chave, g.*Padrao);
            }};
}

// Row order is the written order and also a dependency: uCom, qCom and vUnCom have to stay above
// uTrib, qTrib and vUnTrib, which borrow their values. A section with uCom=CX and qCom=12 and no
// taxable keys ends with uTrib CX and qTrib 12.
TCampos<TProd> CamposProduto() {
    using P = TProd;
    // Takes the default by value, as the V parameter of PadraoDoCampo's reader requires with V a
    // std::string.
    const auto LerTexto = [](const TMemIniFile& Ini, const std::string& S, const std::string& C, std::string V) {
        return Ini.ReadString(S, C, V);
    };
    // Shared by qTrib, which rounds the result, and vUnTrib, which keeps it as read.
    const auto LerValor = [](const TMemIniFile& Ini, const std::string& S, const std::string& C, double V) {
        return LerDecimalIni(Ini, S, C, V);
    };
    // In a row with a list of keys, the first name is the one written and the list is tried in
    // turn, so cProd wins over Codigo when a section has both. qTrib is rounded to 4 places
    // whether it came from its key or from qCom: 1.23456 becomes 1.2346. vUnTrib isn't rounded
    // here, and both it and vUnCom use the Real form instead of Decimal.
    return {Texto({"cProd", {"cProd", "Codigo"}}, &P::cProd),
            TextoSeInformado({"cEAN", {"cEAN", "EAN"}}, &P::cEAN),
            Texto("cBarra", &P::cBarra),
            Texto({"xProd", {"xProd", "Descricao"}}, &P::xProd),
            Texto("NCM", &P::NCM),
            Texto("CEST", &P::CEST),
            Codigo("indEscala", &P::indEscala, TPar<TpcnIndEscala>{IndEscalaToStr, StrToIndEscala}, ""),
            Texto("CNPJFab", &P::CNPJFab),
            Texto("cBenef", &P::cBenef),
            Texto("EXTIPI", &P::EXTIPI),
            Texto("CFOP", &P::CFOP),
            Texto({"uCom", {"uCom", "Unidade"}}, &P::uCom),
            Decimal({"qCom", {"qCom", "Quantidade"}}, &P::qCom),
            Real({"vUnCom", {"vUnCom", "ValorUnitario"}}, &P::vUnCom),
            Decimal({"vProd", {"vProd", "ValorTotal"}}, &P::vProd),
            TextoSeInformado("cEANTrib", &P::cEANTrib),
            Texto("cBarraTrib", &P::cBarraTrib),
            PadraoDoCampo<P, std::string>(
                "uTrib", &P::uTrib, &P::uCom, [](std::string v) { return v; }, LerTexto),
            PadraoDoCampo<P, double>("qTrib", &P::qTrib, &P::qCom, DecimalIni,
                                     [LerValor](const TMemIniFile& Ini, const std::string& S, const std::string& C,
                                                double V) { return ArredondarDecimal(LerValor(Ini, S, C, V), 4); }),
            PadraoDoCampo<P, double>("vUnTrib", &P::vUnTrib, &P::vUnCom, RealIni, LerValor),
            Decimal("vFrete", &P::vFrete),
            Decimal("vSeg", &P::vSeg),
            Decimal({"vDesc", {"vDesc", "ValorDesconto"}}, &P::vDesc),
            Decimal("vOutro", &P::vOutro),
            Codigo({"IndTot", {"indTot"}}, &P::IndTot,
                   TPar<TpcnIndicadorTotal>{IndicadorTotalToStr, StrToIndicadorTotal}, "1"),
            Texto("xPed", &P::xPed),
            Texto("nItemPed", &P::nItemPed),
            Texto("nFCI", &P::nFCI),
            Texto("nRECOPI", &P::nRECOPI)};
}

// One key carries the whole entry: the reader stops on NVE, and the writer accepts an entry only
// when that same field is filled.
TLista<TNVECollectionItem> ListaNVE() {
    return {.Prefixo = "NVE",
            .ChaveParada = "NVE",
            .Campos = {Texto("NVE", &TNVECollectionItem::NVE)},
            .ParaNoVazio = true,
            .Gravavel = [](const TNVECollectionItem& n) { return !n.NVE.empty(); },
            .ParaNoNaoGravavel = true};
}

// The batch number governs both directions. A section without nLote ends the list for the reader,
// so a batch with an empty nLote isn't written even if its quantity or dates are filled.
TLista<TRastroCollectionItem> ListaRastro() {
    using R = TRastroCollectionItem;
    // dFab and dVal use the DataHora form here, while the medicine rows with the same key names
    // use Data. The two sets of rows are not interchangeable.
    return {.Prefixo = "Rastro",
            .ChaveParada = "nLote",
            .Campos = {Texto("nLote", &R::nLote), Decimal("qLote", &R::qLote), DataHora("dFab", &R::dFab),
                       DataHora("dVal", &R::dVal), Texto("cAgreg", &R::cAgreg)},
            .ParaNoVazio = true,
            .Gravavel = [](const R& r) { return !r.nLote.empty(); },
            .ParaNoNaoGravavel = true};
}

// An addition's number is converted strictly: a value that is no whole number raises EConvertError. Its
// sequence defaults to its own position, the last three digits of its section.
TLista<TAdiCollectionItem> ListaAdicoes() {
    using A = TAdiCollectionItem;
    // The section name and the key have separate fallbacks: LADI or adi for the section, nAdicao
    // or NumeroAdicao for the stop key. The stop key's pair matches the names tried by the first
    // row, so a section accepted under either name also supplies the number.
    return {.Prefixo = "LADI",
            .ChaveParada = "nAdicao",
            .Campos = {InteiroEstrito(Ou("nAdicao", "NumeroAdicao"), &A::nAdicao),
                       {"nSeqAdi", TUso::Ambos, [](const A& a) { return std::to_string(a.nSeqAdi); },
                        [](A& a, const TMemIniFile& Ini, const std::string& Sec) {
                            // A section ending in 003 gives 3 when nSeqAdi is missing. The default
                            // is worked out before ReadInteger runs, so the last three characters
                            // must be digits even when the key is there. Both prefixes have at
                            // least three characters, which keeps the start passed to substr from
                            // going below zero.
                            a.nSeqAdi = Ini.ReadInteger(Sec, "nSeqAdi", TextoParaInteiro(Sec.substr(Sec.size() - 3)));
                        }},
                       Texto({"cFabricante", {"cFabricante", "CodigoFabricante"}}, &A::cFabricante),
                       Decimal({"vDescDI", {"vDescDI", "DescontoADI"}}, &A::vDescDI),
                       Texto("nDraw", &A::nDraw)},
            .ParaNoVazio = true,
            .SecaoLida = SenaoSecao("adi"),
            .ChaveParadaSenao = "NumeroAdicao"};
}

// The rows write nDi, but the reader's stop key is NumeroDI. The alternative stop key nDi is what
// lets a file written by these rows be read back, so the two must change together. The additions
// hang from each declaration as a child list.
TLista<TDICollectionItem> ListaDI() {
    using I = TDICollectionItem;
    // The same conversion serves the row and the test that decides whether it is written, so a
    // value with an empty text leaves no tpViaTransp key.
    const TPar<TpcnTipoViaTransp> Via{TipoViaTranspToStr, StrToTipoViaTransp};
    const TPar<TpcnTipoIntermedio> Intermedio{TipoIntermedioToStr, StrToTipoIntermedio};
    // The conditional rows look at the declaration's own values: vAFRMM goes out only for
    // tvMaritima, and CNPJ with UFTerceiro for anything but tiContaPropria. Juntar joins the
    // pieces in the order given, so each conditional key stays at its place in the section.
    return {.Prefixo = "DI",
            .ChaveParada = "NumeroDI",
            .Campos = Juntar<I>(
                {{Texto({"nDi", {"NumeroDI", "nDi"}}, &I::nDi), Data({"dDi", {"dDi", "DataRegistroDI"}}, &I::dDi),
                  Texto({"xLocDesemb", {"xLocDesemb", "LocalDesembaraco"}}, &I::xLocDesemb),
                  Texto({"UFDesemb", {"UFDesemb", "UFDesembaraco"}}, &I::UFDesemb),
                  Data({"dDesemb", {"dDesemb", "DataDesembaraco"}}, &I::dDesemb),
                  Texto({"cExportador", {"cExportador", "CodigoExportador"}}, &I::cExportador)},
                 GravadasSe<I>([](const I& i) { return !TipoViaTranspToStr(i.tpViaTransp).empty(); },
                               {Codigo("tpViaTransp", &I::tpViaTransp, Via, "")}),
                 GravadasSe<I>([](const I& i) { return i.tpViaTransp == tvMaritima; }, {Decimal("vAFRMM", &I::vAFRMM)}),
                 GravadasSe<I>([](const I& i) { return !TipoIntermedioToStr(i.tpIntermedio).empty(); },
                               {Codigo("tpIntermedio", &I::tpIntermedio, Intermedio, "")}),
                 GravadasSe<I>([](const I& i) { return i.tpIntermedio != tiContaPropria; },
                               {Texto("CNPJ", &I::CNPJ), Texto("UFTerceiro", &I::UFTerceiro)})}),
            .ParaNoVazio = true,
            .Filhas = {Filha(&I::adi, ListaAdicoes())},
            .ChaveParadaSenao = "nDi",
            .Gravavel = [](const I& i) { return !i.nDi.empty(); },
            .ParaNoNaoGravavel = true};
}

// Written only with a drawback number; read while nRE, chNFe or nDraw holds a value.
TLista<TdetExportCollectionItem> ListaDetExport() {
    using E = TdetExportCollectionItem;
    // No single key marks an entry here, so a presence test over three keys takes the place of the
    // stop key used by the other lists of the product.
    return {.Prefixo = "detExport",
            .Campos = {Texto("nDraw", &E::nDraw), Texto({"nRe", {"nRE"}}, &E::nRE), Texto("chNFe", &E::chNFe),
                       Decimal("qExport", &E::qExport)},
            .Presenca =
                [](const TMemIniFile& Ini, const std::string& Secao, const std::string&, int) {
                    // Informada rejects both an empty value and "FIM", so a section whose only
                    // entry is nDraw=FIM doesn't count as present.
                    return Informada(Ini, Secao, "nRE") || Informada(Ini, Secao, "chNFe") ||
                           Informada(Ini, Secao, "nDraw");
                },
            .Gravavel = [](const E& e) { return !e.nDraw.empty(); }};
}

// Replaces the values of the product section.
TSubLista<D> ImpostoDevolvido() {
    // The group is the item itself, because both fields lie directly in it and also have rows in
    // the product section. With pDevol=10 there and pDevol=50 here, the item ends with 50; without
    // pDevol here, the product's values stay. The lambda returns auto& so that Unica gets a const
    // reference for writing and a mutable one for reading, where a copy would lose the values
    // read.
    return Unica<D>(
        "impostoDevol", "impostoDevol", PrimeiraInformada({"pDevol"}), [](auto& d) -> auto& { return d; },
        [](const D& d) { return d.pDevol > 0; }, {Decimal("pDevol", &D::pDevol), Decimal("vIPIDevol", &D::vIPIDevol)});
}

// Many fields that look numeric, such as pot, pesoL and dist, are kept as text and pass through
// unconverted; only the Inteiro rows hold numbers.
TCampos<TveicProd> CamposVeiculo() {
    using V = TveicProd;
    // The last argument of the Codigo rows is the code assumed on reading when the key is missing:
    // "0" for tpOP and "1" for condVeic.
    return {
        Codigo("tpOP", &V::tpOP, TPar<TpcnTipoOperacao>{TipoOperacaoToStr, StrToTipoOperacao}, "0"),
        Texto("Chassi", &V::chassi),
        Texto("cCor", &V::cCor),
        Texto("xCor", &V::xCor),
        Texto("pot", &V::pot),
        Texto({"Cilin", {"Cilin", "CM3"}}, &V::Cilin),
        Texto("pesoL", &V::pesoL),
        Texto("pesoB", &V::pesoB),
        Texto("nSerie", &V::nSerie),
        Texto("tpComb", &V::tpComb),
        Texto("nMotor", &V::nMotor),
        Texto({"CMT", {"CMT", "CMKG"}}, &V::CMT),
        Texto("dist", &V::dist),
        Inteiro("anoMod", &V::anoMod),
        Inteiro("anoFab", &V::anoFab),
        Texto("tpPint", &V::tpPint),
        Inteiro("tpVeic", &V::tpVeic),
        Inteiro("espVeic", &V::espVeic),
        Texto("VIN", &V::VIN),
        Codigo("condVeic", &V::condVeic, TPar<TpcnCondicaoVeiculo>{CondicaoVeiculoToStr, StrToCondicaoVeiculo}, "1"),
        Texto("cMod", &V::cMod),
        Texto("cCorDENATRAN", &V::cCorDENATRAN),
        Inteiro("lota", &V::lota),
        Inteiro("tpRest", &V::tpRest)};
}

// Chassi decides in both directions: a vehicle without it is neither written nor read, whatever
// its other fields hold.
TSubLista<D> Veiculo() {
    // The older section is chosen by existence alone. A [Veiculo001] without Chassi still hides a
    // [veicProd001] that has one, and the vehicle is then not read.
    return Unica<TveicProd>(
        "Veiculo", "veicProd", PrimeiraInformada({"Chassi"}), [](auto& d) -> auto& { return d.Prod.veicProd; },
        [](const D& d) { return !d.Prod.veicProd.chassi.empty(); }, CamposVeiculo());
}

// From layout 4 on a medicine goes out with its ANVISA code, below it with its batch.
TLista<TmedCollectionItem> ListaMedicamentos(double Versao) {
    using M = TmedCollectionItem;
    // With Versao 4 the ANVISA code and the exemption reason are written and read; with 3.1 they
    // are only read.
    const TUso Atual = Versao >= 4 ? TUso::Ambos : TUso::Leitura;
    // The mirror of Atual, for the batch fields. Since neither choice excludes reading, both sets
    // of keys are accepted at either version and Versao changes only what is written.
    const TUso Antiga = Versao >= 4 ? TUso::Leitura : TUso::Ambos;
    // vPMC has no use argument because it belongs to both layouts.
    return {.Prefixo = "Medicamento",
            .ChaveParada = "cProdANVISA",
            .Campos = {Texto("cProdANVISA", &M::cProdANVISA, "", Atual),
                       Texto("xMotivoIsencao", &M::xMotivoIsencao, "", Atual), Texto("nLote", &M::nLote, "", Antiga),
                       Decimal("qLote", &M::qLote, Antiga), Data("dFab", &M::dFab, Antiga),
                       Data("dVal", &M::dVal, Antiga), Decimal("vPMC", &M::vPMC)},
            .ParaNoVazio = true,
            .SecaoLida = SenaoSecao("med")};
}

// A weapon's section counts by its nSerie, not by its first row: tpArma may be missing and is then
// taken as "0", but a section without nSerie ends the list.
TLista<TarmaCollectionItem> ListaArmas() {
    using A = TarmaCollectionItem;
    return {.Prefixo = "Arma",
            .ChaveParada = "nSerie",
            .Campos = {Codigo("tpArma", &A::tpArma, TPar<TpcnTipoArma>{TipoArmaToStr, StrToTipoArma}, "0"),
                       Texto("nSerie", &A::nSerie), Texto("nCano", &A::nCano), Texto("descr", &A::descr)},
            .ParaNoVazio = true};
}

// The fuel with its five groups, each in a section of its own: written for a code above 0, read where the fuel
// section's cProdANP holds a value. The interstate and consumption groups go out with a base above 0 and come
// in where their base holds a value.
TSubLista<D> Combustivel() {
    using C = TComb;
    // These row lists are built once per call and copied into both lambdas below, so the writer
    // and the reader can't drift apart in keys or order.
    const TCampos<C> Campos{Inteiro("cProdANP", &C::cProdANP), Decimal("pMixGN", &C::pMixGN),
                            Texto("descANP", &C::descANP),     Decimal("pGLP", &C::pGLP),
                            Decimal("pGNn", &C::pGNn),         Decimal("pGNi", &C::pGNi),
                            Decimal("vPart", &C::vPart),       Texto("CODIF", &C::CODIF),
                            Decimal("qTemp", &C::qTemp),       Texto("UFCons", &C::UFcons)};
    const TCampos<TCIDE> CIDE{Decimal("qBCprod", &TCIDE::qBCProd), Decimal("vAliqProd", &TCIDE::vAliqProd),
                              Decimal("vCIDE", &TCIDE::vCIDE)};
    using E = Tencerrante;
    const TCampos<E> Encerrante{Inteiro("nBico", &E::nBico), Inteiro("nBomba", &E::nBomba),
                                Inteiro("nTanque", &E::nTanque), Decimal("vEncIni", &E::vEncIni),
                                Decimal("vEncFin", &E::vEncFin)};
    using I = TICMSComb;
    const TCampos<I> ICMS{Decimal("vBCICMS", &I::vBCICMS), Decimal("vICMS", &I::vICMS),
                          Decimal("vBCICMSST", &I::vBCICMSST), Decimal("vICMSST", &I::vICMSST)};
    using T = TICMSInter;
    const TCampos<T> Inter{Decimal("vBCICMSSTDest", &T::vBCICMSSTDest), Decimal("vICMSSTDest", &T::vICMSSTDest)};
    using K = TICMSCons;
    // UFCons is also a key of the fuel section. The two don't clash because each group has its own
    // section and fills its own field.
    const TCampos<K> Cons{Decimal("vBCICMSSTCons", &K::vBCICMSSTCons), Decimal("vICMSSTCons", &K::vICMSSTCons),
                          Texto("UFCons", &K::UFcons)};
    // Everything is captured by value because the returned functions run after Combustivel has
    // returned, when its local row lists no longer exist.
    return {[=](TMemIniFile& Ini, const D& d, const std::string& Pos) {
                const C& c = d.Prod.comb;
                // Leaves before any section is written, so with code 0 the CIDE, pump and ICMS
                // groups are dropped too, even if they hold values.
                if (c.cProdANP <= 0) return;
                Gravar(Ini, "Combustivel" + Pos, c, Campos);
                // This group and the next two have no test of their own: once the fuel is written,
                // they go out with it, zeros included.
                Gravar(Ini, "CIDE" + Pos, c.CIDE, CIDE);
                Gravar(Ini, "encerrante" + Pos, c.encerrante, Encerrante);
                Gravar(Ini, "ICMSComb" + Pos, c.ICMS, ICMS);
                if (c.ICMSInter.vBCICMSSTDest > 0) Gravar(Ini, "ICMSInter" + Pos, c.ICMSInter, Inter);
                if (c.ICMSCons.vBCICMSSTCons > 0) Gravar(Ini, "ICMSCons" + Pos, c.ICMSCons, Cons);
            },
            [=](const TMemIniFile& Ini, D& d, const std::string& Pos) {
                // Only the fuel section has an older name; its five groups are looked up under one
                // name each.
                const std::string Secao = SecaoLida(Ini, "Combustivel" + Pos, "comb" + Pos);
                // This tests the text, not the number: cProdANP=0 is accepted here although the
                // writer demands a code above 0. When it fails, the five groups are skipped even
                // if their sections exist.
                if (!Informada(Ini, Secao, "cProdANP")) return;
                C& c = d.Prod.comb;
                Ler(Ini, Secao, c, Campos);
                Ler(Ini, "CIDE" + Pos, c.CIDE, CIDE);
                Ler(Ini, "encerrante" + Pos, c.encerrante, Encerrante);
                Ler(Ini, "ICMSComb" + Pos, c.ICMS, ICMS);
                // The base's presence is enough, so vBCICMSSTDest=0 lets the group be read while
                // the writer would leave it out.
                if (Informada(Ini, "ICMSInter" + Pos, "vBCICMSSTDest")) Ler(Ini, "ICMSInter" + Pos, c.ICMSInter, Inter);
                if (Informada(Ini, "ICMSCons" + Pos, "vBCICMSSTCons")) Ler(Ini, "ICMSCons" + Pos, c.ICMSCons, Cons);
            }};
}

// An item's observation: written where its text is filled, always read.
TSubLista<D> Observacao(const std::string& Secao, TobsItem D::*Membro) {
    const TCampos<TobsItem> Campos{Texto("xCampo", &TobsItem::xCampo), Texto("xTexto", &TobsItem::xTexto)};
    // Capturing by value copies the string behind the Secao reference. The callers pass literals,
    // whose temporary strings are gone once the call ends, so a capture by reference would dangle.
    return {[=](TMemIniFile& Ini, const D& d, const std::string& Pos) {
                // An observation with xCampo filled and xTexto empty leaves no section.
                if (!(d.*Membro).xTexto.empty()) Gravar(Ini, Secao + Pos, d.*Membro, Campos);
            },
            [=](const TMemIniFile& Ini, D& d, const std::string& Pos) { Ler(Ini, Secao + Pos, d.*Membro, Campos); }};
}

// The item's number is its position, whatever the text says.
TSubLista<D> NumeroDoItem() {
    // The writer half is empty because the product's own nItem row, marked for writing only, puts
    // the number out. On reading, [Produto002] with nItem=5 gives item 2, since Pos comes from the
    // section's number.
    return {[](TMemIniFile&, const D&, const std::string&) {},
            [](const TMemIniFile&, D& d, const std::string& Pos) { d.Prod.nItem = TextoParaInteiro(Pos); }};
}

// Adapts a list held by TProd to the item level, where child sections receive the whole item. The
// entry type is deduced from the member, so a definition for another type doesn't compile.
template <class L>
TSubLista<D> DoProduto(L TProd::*Membro, TLista<ItemDe<L>> Def) {
    // Pos is handed on so that the entries are numbered after the item; without it, the lists of
    // different items would share section names.
    return {[Membro, Def](TMemIniFile& Ini, const D& d, const std::string& Pos) {
                GravarLista(Ini, d.Prod.*Membro, Def, Pos);
            },
            [Membro, Def](const TMemIniFile& Ini, D& d, const std::string& Pos) {
                LerLista(Ini, d.Prod.*Membro, Def, Pos);
            }};
}

// The item's sections in the format's order: the taxes come after the fuel, before the observations.
TSubListas<D> FilhasDoItem(double Versao) {
    // Versao matters only to the medicines; the other sections are the same in every layout. The
    // order of this list is the order in which an item's sections are handled, so a new section
    // belongs at its place in the format.
    TSubListas<D> Filhas{NumeroDoItem(),
                         DoProduto(&TProd::NVE, ListaNVE()),
                         DoProduto(&TProd::rastro, ListaRastro()),
                         DoProduto(&TProd::DI, ListaDI()),
                         DoProduto(&TProd::detExport, ListaDetExport()),
                         ImpostoDevolvido(),
                         Veiculo(),
                         DoProduto(&TProd::med, ListaMedicamentos(Versao)),
                         DoProduto(&TProd::arma, ListaArmas()),
                         Combustivel()};
    // Held in a variable because insert needs both iterators from one container; calling
    // ImpostosDoItem twice would give a begin and an end of two different lists.
    const TSubListas<D> Impostos = ImpostosDoItem();
    Filhas.insert(Filhas.end(), Impostos.begin(), Impostos.end());
    // Appended after the insert, which is what keeps the observations behind the taxes.
    Filhas.push_back(Observacao("obsContItem", &D::obsCont));
    Filhas.push_back(Observacao("obsFiscoItem", &D::obsFisco));
    return Filhas;
}

}  // namespace

// Entry point for the items: it joins the rows of the product section with the child sections of
// FilhasDoItem, so one definition drives both writing and reading.
TLista<TDetCollectionItem> ListaItens(double Versao) {
    // Dentro lets rows made for TProd or TImposto work on the item. TProd's rows are split in two
    // so that infAdProd, a field of the item, goes out between nItem and cProd. The rows write
    // cProd while the stop key is Codigo, so the alternative stop key is needed to read back what
    // was written. pDevol and vIPIDevol read here can still be replaced by the impostoDevol child.
    return {.Prefixo = "Produto",
            .ChaveParada = "Codigo",
            .Campos = Juntar<D>({Dentro(&D::Prod, TCampos<TProd>{Inteiro("nItem", &TProd::nItem, 0, TUso::Escrita)}),
                                 {Texto("infAdProd", &D::infAdProd)},
                                 Dentro(&D::Prod, CamposProduto()),
                                 {Decimal("pDevol", &D::pDevol), Decimal("vIPIDevol", &D::vIPIDevol)},
                                 Dentro(&D::Imposto, TCampos<TImposto>{Decimal("vTotTrib", &TImposto::vTotTrib)})}),
            .Filhas = FilhasDoItem(Versao),
            .SecaoLida = SenaoSecao("det"),
            .ChaveParadaSenao = "cProd"};
}

}  // namespace nfe::ini
