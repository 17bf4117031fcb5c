// The names the CT-e component gives the shared infrastructure: model and namespace, services-table places and
// versions, schema files, query and QR-code addresses, reply classes and the FS-DA contingency key.

#include <algorithm>
#include <iterator>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/ROZuDFeCStat.h"
#include "fiscal/dfe/URLQRCode.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/XmlEntidades.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// Contingency authorizer of an EPEC by the issuer's state: these four go to SVC-RS, every other state to SVC-SP.
constexpr int EstadosSVCRS[] = {26, 35, 50, 51};

// First match wins: a text with several modal groups is read as the first one in this order.
constexpr struct {
    // The closing bracket is part of the mark, so "<rodo>" does not match "<rodoOS>"; a group tag
    // written with attributes would not match either.
    const char* Grupo;
    TSchemaCTe Schema;
} Modais[] = {
    {"<rodo>", schcteModalRodoviario},  {"<rodoOS>", schcteModalRodoviarioOS}, {"<aereo>", schcteModalAereo},
    {"<aquav>", schcteModalAquaviario}, {"<duto>", schcteModalDutoviario},     {"<ferrov>", schcteModalFerroviario},
    {"<multimodal>", schcteMultiModal},
};

// The event kinds IdentificaSchema accepts as CT-e events. A kind missing here yields schErro even
// if its code converts, so a new event has to be added to this list.
constexpr TpcnTpEvento EventosCTe[] = {teCCe,          teCancelamento,    teEPEC, teMultiModal, tePrestDesacordo, teGTV,
                                       teComprEntrega, teCancComprEntrega};

bool Contem(const std::string& Texto, const char* Parte) { return Texto.find(Parte) != std::string::npos; }

// The taker of a CT-e: its document and address; none for a payer "outros" given without a document.
struct TTomador {
    // Both pointers lead into the TCTe given to TomadorDo and hold only as long as it does. They
    // are set together or are both null.
    const std::string* CNPJCPF = nullptr;
    const TEndereco* Endereco = nullptr;
};

TTomador TomadorDo(const TCTe& CTe) {
    // A CT-e OS has its payer in a group of its own, so toma4 and toma03 are not consulted for
    // model 67.
    if (CTe.ide.modelo == 67) return {&CTe.toma.CNPJCPF, &CTe.toma.enderToma};
    // This test must precede the switch: an unset toma03.Toma still holds a real value of its
    // enumeration and would pick a party although the payer was given in toma4.
    if (!CTe.ide.toma4.CNPJCPF.empty()) return {&CTe.ide.toma4.CNPJCPF, &CTe.ide.toma4.enderToma};
    switch (CTe.ide.toma03.Toma) {
        case tmRemetente:
            return {&CTe.rem.CNPJCPF, &CTe.rem.enderReme};
        case tmExpedidor:
            return {&CTe.exped.CNPJCPF, &CTe.exped.enderExped};
        case tmRecebedor:
            return {&CTe.receb.CNPJCPF, &CTe.receb.enderReceb};
        case tmDestinatario:
            return {&CTe.dest.CNPJCPF, &CTe.dest.enderDest};
        default:
            return {};
    }
}

}  // namespace

std::string TROZuCTe::GetNomeModeloDFe() { return ModeloCTeToNome(Configuracoes().Geral().ModeloDF()); }

std::string TROZuCTe::GetNameSpaceURI() { return NAME_SPACE_CTE; }

std::string TROZuCTe::SchemaDoServico(const std::string& NomeServico) {
    // The three functions form a chain: service name to layout, layout to schema, schema to its
    // text.
    return SchemaDeServico(NomeServico, &ServicoToLayOutCTe, &LayOutCTeToSchema, &SchemaCTeToStr);
}

std::string TROZuCTe::UFAutorizadora() {
    const TWebServicesConf& ws = Configuracoes().WebServices();
    switch (Configuracoes().Geral().FormaEmissao) {
        case teSVCAN:
            return "SVC-AN";
        case teSVCRS:
            return "SVC-RS";
        case teSVCSP:
            return "SVC-SP";
        case teDPEC: {
            const int uf = ws.UFCodigo();
            // Under EPEC the state's numeric code decides: 35 is in the list and gives "SVC-RS",
            // while 31 is not and gives "SVC-SP".
            if (std::find(std::begin(EstadosSVCRS), std::end(EstadosSVCRS), uf) != std::end(EstadosSVCRS))
                return "SVC-RS";
            // A code that belongs to no state gives an empty text instead of falling to SVC-SP.
            return CUFToSiglaUF(uf).empty() ? "" : "SVC-SP";
        }
        default:
            return ws.UF();
    }
}

void TROZuCTe::LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL) {
    // Versao enters the shared lookup holding the configured layout version and URL enters it
    // empty, so a caller's old values never reach it.
    Versao = VersaoCTeToDbl(Configuracoes().Geral().VersaoDF);
    URL.clear();
    TROZuDFe::LerServicoDeParams(GetNomeModeloDFe(), UFAutorizadora(), Configuracoes().WebServices().Ambiente,
                                 LayOutCTeToServico(LayOutServico), Versao, URL);
}

std::string TROZuCTe::LerVersaoDeParams(TLayOutCTe LayOutServico) {
    // The configured state's section, also under a contingency form.
    const TConfiguracoesCTe& config = Configuracoes();
    const double versao =
        TROZuDFe::LerVersaoDeParams(GetNomeModeloDFe(), config.WebServices().UF(), config.WebServices().Ambiente,
                                    LayOutCTeToServico(LayOutServico), VersaoCTeToDbl(config.Geral().VersaoDF));
    // Two decimals and a fixed point, whatever the regional settings: 3 becomes "3.00".
    return FormatarDecimal(versao, 2, '.');
}

// --- Schemas ---

TSchemaCTe TROZuCTe::IdentificaSchema(const std::string& AXML) {
    // The mark has no closing bracket because infCte carries attributes. The text is not examined
    // for its model: the configured ModeloDF decides between the three document schemas.
    if (Contem(AXML, "<infCte")) {
        switch (Configuracoes().Geral().ModeloDF()) {
            case moCTeOS:
                return schCTeOS;
            case moGTVe:
                return schGTVe;
            default:
                return schCTe;
        }
    }
    if (Contem(AXML, "<infInut")) return schInutCTe;
    if (!Contem(AXML, "<infEvento")) return schErro;
    bool ok = false;
    // The event code is taken from the text of the request, and both conditions below must hold:
    // the code converts, and its kind is in EventosCTe.
    const TpcnTpEvento tipo = StrToTpEventoCTe(ok, TextoDecodificadoEntreMarcas(AXML, "<tpEvento>", "</tpEvento>"));
    const bool doCTe = std::find(std::begin(EventosCTe), std::end(EventosCTe), tipo) != std::end(EventosCTe);
    return ok && doCTe ? schEventoCTe : schErro;
}

TSchemaCTe TROZuCTe::IdentificaSchemaModal(const std::string& AXML) {
    // The search is confined to the content of infModal, so a like-named tag elsewhere in the
    // document cannot decide the schema. Without infModal no group is found and the result is
    // schErro.
    const std::string modal = Trim(TextoEntreMarcas(AXML, "<infModal", "</infModal>"));
    for (const auto& m : Modais)
        if (Contem(modal, m.Grupo)) return m.Schema;
    return schErro;
}

// The text never identifies an event's detail schema here; GerarNomeArqSchemaEvento takes the
// schema from its caller instead.
TSchemaCTe TROZuCTe::IdentificaSchemaEvento(const std::string& /*AXML*/) { return schErro; }

std::string TROZuCTe::GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico) {
    return GerarNomeArqSchemaServico(LayOutCTeToServico(ALayOut), VersaoServico);
}

std::string TROZuCTe::GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) {
    return NomeArqSchemaVersao(SchemaCTeToStr(IdentificaSchemaModal(AXML)), VersaoServico);
}

std::string TROZuCTe::GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico) {
    return NomeArqSchemaVersao(SchemaCTeToStr(ASchemaEventoCTe), VersaoServico);
}

// --- Addresses ---

std::string TROZuCTe::GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente, double /*Versao*/) {
    // The version parameter is ignored and 0 is passed on, so the address does not vary with the
    // caller's layout version.
    return LerURLDeParams("CTe", CUFToSiglaUF(CUF), TipoAmbiente, "URL-ConsultaCTe", 0);
}

std::string TROZuCTe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, TpcnTipoEmissao TipoEmissao,
                                   const std::string& AChaveCTe, double /*Versao*/) {
    // In homologation the states served by SVC-SP read its address under that contingency.
    const bool contingenciaSP =
        TipoAmbiente == taHomologacao && TipoEmissao == teSVCSP && (CUF == 41 || CUF == 50 || CUF == 51);
    // UFAutorizadora answers from the configured FormaEmissao, not from TipoEmissao, so the two
    // must agree for this to read the SVC-SP section. In all other cases the state of CUF names
    // the section.
    const std::string url =
        LerURLDeParams("CTe", contingenciaSP ? UFAutorizadora() : CUFToSiglaUF(CUF), TipoAmbiente, "URL-QRCode", 0);
    // Digits only, so a key given with the "CTe" prefix of the document's Id yields the same
    // address as the bare key.
    const std::string chave = SomenteDigitos(AChaveCTe);
    return MontarURLQRCode(url, "chCTe=" + chave + "&tpAmb=" + TipoAmbienteToStr(TipoAmbiente), SSL(),
                           TipoEmissao == teDPEC || TipoEmissao == teFSDA, chave);
}

bool TROZuCTe::cStatConfirmado(int AValue) { return cstat::Em(AValue, cstat::Confirmados); }
bool TROZuCTe::cStatProcessado(int AValue) { return cstat::Em(AValue, cstat::Processados); }
bool TROZuCTe::cStatCancelado(int AValue) { return cstat::Em(AValue, cstat::Cancelados); }

// --- Contingency key ---

std::string TROZuCTe::GerarChaveContingencia(const TCTe& FCTe) {
    std::string chave;
    const TTomador tomador = TomadorDo(FCTe);
    // The address is tested for null first, since a payer "outros" without a document has none. A
    // taker abroad then changes both the state digits and the document digits of the key.
    const bool exterior = tomador.Endereco && tomador.Endereco->UF == "EX";
    // The first two digits of the municipality code are its state: 3550308 gives "35". A taker
    // abroad gets "99".
    if (tomador.Endereco) chave += exterior ? "99" : std::to_string(tomador.Endereco->cMun).substr(0, 2);

    switch (FCTe.ide.tpEmis) {
        case teContingencia:
        case teDPEC:
            chave += '2';
            break;
        case teFSDA:
            chave += '5';
            break;
        default:
            chave += '0';
    }

    // A CPF is padded to the width of a CNPJ, its 11 digits gaining three zeros in front; a taker
    // abroad gets 14 zeros in place of any document.
    if (tomador.CNPJCPF) chave += exterior ? std::string(14, '0') : ZerosEsquerda(*tomador.CNPJCPF, 14);
    // The total goes in as cents without a separator: 1234.5 is formatted "1234.50", reduced to
    // "123450" and padded to "00000000123450".
    chave += ZerosEsquerda(SomenteDigitos(FormatarDecimal(FCTe.vPrest.vTPrest, 2, '.')), 14);
    // This digit and the next tell whether there is ICMS of the issuer's state and of another
    // state: 1 for a value other than zero, 2 for none.
    chave += FCTe.imp.ICMS.ICMS00.vICMS != 0 ? '1' : '2';
    chave += FCTe.imp.ICMS.ICMSOutraUF.vICMSOutraUF != 0 ? '1' : '2';
    chave += FormatDateTime("dd", FCTe.ide.dhEmi);

    // A taker left out makes the text shorter: no check digit is computed then.
    constexpr size_t TamanhoSemDigito = 35;
    // A full text has 2 + 1 + 14 + 14 + 1 + 1 + 2 = 35 characters, and the check digit makes it
    // 36. Without a taker the first 2 and the 14 of the document are missing, so 19 remain and a
    // plain "0" is appended.
    return chave + (chave.size() < TamanhoSemDigito ? "0" : Modulo11(chave));
}

}  // namespace cte
