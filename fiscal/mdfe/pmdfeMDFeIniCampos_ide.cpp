// Rows of the identification, issuer, insurance, product, totals and closing sections of the MDF-e INI format.

#include "fiscal/mdfe/pmdfeMDFeIniCampos.h"

namespace mdfe::ini {

namespace {

// Maps manifest data to INI keys through tables of rows, each row tying a key to a struct member
// with its default. The functions move no values themselves: they build a fresh table on each
// call, and the code that walks the table does the reading or writing. Lists add a section prefix,
// usually a key that ends the list, and any nested lists. Coded members carry a pair of
// conversions, so their defaults are given as INI text rather than as enum values.
const TPar<TIndicador> ParIndicador{IndicadorToStr, StrToIndicador};

TCampos<TenderEmit> CamposEnderEmit() {
    using E = TenderEmit;
    return {Texto("xLgr", &E::xLgr),   Texto("nro", &E::nro),    Texto("xCpl", &E::xCpl), Texto("xBairro", &E::xBairro),
            Inteiro("cMun", &E::cMun), Texto("xMun", &E::xMun),  Inteiro("CEP", &E::CEP), Texto("UF", &E::UF),
            Texto("fone", &E::fone),   Texto("email", &E::email)};
}

}  // namespace

TCampos<TIde> CamposIde(const std::string& tpEmisPadrao) {
    using I = TIde;
    // The caller supplies the default of tpEmis as text, and it goes through the same conversion
    // as a value found in the file. cUF is marked for writing, so a state code present in an INI
    // being read does not come in through this table. The number and series rows carry a range,
    // unlike cMDF.
    return {
        Inteiro("cUF", &I::cUF, 0, TUso::Escrita),
        Codigo("tpEmit", &I::tpEmit, TPar<TTpEmitenteMDFe>{TpEmitenteMDFeToStr, StrToTpEmitenteMDFe}, "1"),
        Codigo("tpTransp", &I::tpTransp, TPar<TTransportadorMDFe>{TransportadorMDFeToStr, StrToTransportadorMDFe}, "1"),
        Texto("mod", &I::modelo, "58"),
        Inteiro("serie", &I::serie, FaixaSerie, 1),
        Inteiro("nMDF", &I::nMDF, FaixaNumeroDocumento),
        Inteiro("cMDF", &I::cMDF),
        Codigo("modal", &I::modal, TPar<TModalMDFe>{ModalMDFeToStr, StrToModalMDFe}, "1"),
        Data("dhEmi", &I::dhEmi),
        Codigo("tpEmis", &I::tpEmis, TPar<TpcnTipoEmissao>{TipoEmissaoToStr, StrToTipoEmissao}, tpEmisPadrao),
        Codigo("procEmi", &I::procEmi, TPar<TpcnProcessoEmissao>{ProcessoEmissaoToStr, StrToProcessoEmissao}, "0"),
        Texto("verProc", &I::verProc, "ROZuMDFe"),
        Texto("UFIni", &I::UFIni),
        Texto("UFFim", &I::UFFim)};
}

TCampos<TIde> CamposIdeViagem() {
    using I = TIde;
    // These three rows are not part of CamposIde, so code that applies that table alone leaves
    // them untouched.
    return {Data("dhIniViagem", &I::dhIniViagem), Codigo("indCanalVerde", &I::indCanalVerde, ParIndicador, "0"),
            Codigo("indCarregaPosterior", &I::indCarregaPosterior, ParIndicador, "0")};
}

TLista<TinfMunCarregaCollectionItem> ListaCarrega() {
    using C = TinfMunCarregaCollectionItem;
    // xMunCarrega is the stop key, so a municipality given by its code alone does not keep the
    // list going.
    return {.Prefixo = "CARR",
            .ChaveParada = "xMunCarrega",
            .Campos = {Inteiro("cMunCarrega", &C::cMunCarrega), Texto("xMunCarrega", &C::xMunCarrega)},
            .ParaNoVazio = true};
}

TLista<TinfPercursoCollectionItem> ListaPercurso() {
    return {.Prefixo = "PERC",
            .ChaveParada = "UFPer",
            .Campos = {Texto("UFPer", &TinfPercursoCollectionItem::UFPer)},
            .ParaNoVazio = true};
}

TCampos<Temit> CamposEmit() {
    using E = Temit;
    // One member has two keys: it is written as CNPJ, and read from CNPJCPF with CNPJ as the other
    // key to try. Merging these two rows would change either the files written or the ones
    // accepted. The address rows are joined in through the nested member, so they share the
    // issuer's section.
    return Juntar<E>({{Texto("CNPJ", &E::CNPJCPF, "", TUso::Escrita),
                       Texto("CNPJCPF", &E::CNPJCPF, TOutraChave{"CNPJ"}, TUso::Leitura), Texto("IE", &E::IE),
                       Texto("xNome", &E::xNome), Texto("xFant", &E::xFant)},
                      Dentro(&E::enderEmit, CamposEnderEmit())});
}

TLista<TSegCollectionItem> ListaSeg() {
    using S = TSegCollectionItem;
    return {.Prefixo = "seg",
            .Campos = {Codigo("respSeg", &S::respSeg, TPar<TRspSegMDFe>{RspSegMDFeToStr, StrToRspSegMDFe}, "1"),
                       Texto("CNPJCPF", &S::CNPJCPF), Texto("xSeg", &S::xSeg), Texto("CNPJ", &S::CNPJ),
                       Texto("nApol", &S::nApol)},
            .Filhas = {Filha(
                &S::aver,
                {.Prefixo = "aver", .ChaveParada = "nAver", .Campos = {Texto("nAver", &TAverCollectionItem::nAver)}})},
            .Presenca = [](const TMemIniFile& Ini, const std::string& Secao, const std::string& Posicao, int Numero) {
                // Insurance has no single key that must be filled, so an entry counts as present
                // by xSeg, by nApol or by its first endorsement. For entry 1 the last test joins
                // the parent position and number 1, puts "aver" before them and numbers the result
                // 1 again. An entry holding only endorsements is therefore still read, provided
                // they start at number 1.
                return !Ini.ReadString(Secao, "xSeg", "").empty() || !Ini.ReadString(Secao, "nApol", "").empty() ||
                       Ini.SectionExists(SecaoNumerada("aver" + SecaoNumerada(Posicao, Numero), 1));
            }};
}

TCampos<TprodPred> CamposProdPred() {
    using P = TprodPred;
    return {Codigo("tpCarga", &P::tpCarga, TPar<TCarga>{CargaToStr, StrToCarga}, "01"), Texto("xProd", &P::xProd),
            Texto("cEAN", &P::cEAN), Texto("NCM", &P::NCM)};
}

TCampos<TinfLocal> CamposLocal() {
    using L = TinfLocal;
    return {Inteiro("CEP", &L::CEP), Real("latitude", &L::latitude), Real("longitude", &L::longitude)};
}

TCampos<Ttot> CamposTot() {
    using T = Ttot;
    // qCT and qNF are marked for reading, so their values are taken from an INI but not written
    // back to one.
    return {Inteiro("qCTe", &T::qCTe),
            Inteiro("qNFe", &T::qNFe),
            Inteiro("qMDFe", &T::qMDFe),
            Decimal("vCarga", &T::vCarga),
            Decimal("qCarga", &T::qCarga),
            Codigo("cUnid", &T::cUnid, TPar<TUnidMed>{UnidMedToStr, StrToUnidMed}, "01"),
            Inteiro("qCT", &T::qCT, 0, TUso::Leitura),
            Inteiro("qNF", &T::qNF, 0, TUso::Leitura)};
}

TLista<TlacresCollectionItem> ListaLacres(const std::string& Prefixo) {
    // The prefix is a parameter because the same one-key list serves seals in different places;
    // ListasRodo passes "lacRodo".
    return {.Prefixo = Prefixo, .ChaveParada = "nLacre", .Campos = {Texto("nLacre", &TlacresCollectionItem::nLacre)}};
}

TCampos<TinfAdic> CamposInfAdic() {
    return {Texto("infAdFisco", &TinfAdic::infAdFisco), Texto("infCpl", &TinfAdic::infCpl)};
}

TCampos<TProcMDFe> CamposProcMDFe() {
    using P = TProcMDFe;
    // The whole table is wrapped as write-only: protocol data goes out to the INI, and keys of
    // these names in a file being read do not fill the protocol.
    return SoEscrita<P>({Codigo("tpAmb", &P::tpAmb, TPar<TpcnTipoAmbiente>{TipoAmbienteToStr, StrToTipoAmbiente}, ""),
                         Texto("verAplic", &P::verAplic), Texto("chMDFe", &P::chMDFe),
                         DataHora("dhRecbto", &P::dhRecbto), Texto("nProt", &P::nProt), Texto("digVal", &P::digVal),
                         Inteiro("cStat", &P::cStat, FaixaStatus), Texto("xMotivo", &P::xMotivo)});
}

}  // namespace mdfe::ini
