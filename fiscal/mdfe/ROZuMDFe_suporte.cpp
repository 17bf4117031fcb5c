// The names the MDF-e component gives the shared infrastructure: model and namespace, services-table versions
// and addresses, schema files, query and QR-code addresses and reply classes.

#include "fiscal/dfe/ROZuDFeCStat.h"
#include "fiscal/dfe/URLQRCode.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/XmlEntidades.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

// The modal groups; the first whose exact opening tag (without attributes) is found in this order wins.
constexpr struct {
    // The table is read both ways, from group to schema and from schema to group, so each schema
    // should appear in one row only.
    const char* Grupo;
    TSchemaMDFe Schema;
} Modais[] = {
    {"rodo", schmdfeModalRodoviario},
    {"aereo", schmdfeModalAereo},
    {"aquav", schmdfeModalAquaviario},
    {"ferrov", schmdfeModalFerroviario},
};

// The schema of each MDF-e event kind's detail; any other kind has none.
constexpr struct {
    TpcnTpEvento Tipo;
    TSchemaMDFe Schema;
} SchemasEvento[] = {
    {teCancelamento, schevCancMDFe},
    {teEncerramento, schevEncMDFe},
    {teInclusaoCondutor, schevIncCondutorMDFe},
    {teInclusaoDFe, schevInclusaoDFeMDFe},
    {tePagamentoOperacao, schevPagtoOperMDFe},
    {teConfirmaServMDFe, schevConfirmaServMDFe},
    {teAlteracaoPagtoServMDFe, schevAlteracaoPagtoServMDFe},
};

// The callers pass marks such as the start of infMDFe without the closing bracket, so a tag with
// attributes is found too, and so is a longer tag name with the same beginning.
bool Contem(const std::string& Texto, const char* Parte) { return Texto.find(Parte) != std::string::npos; }

}  // namespace

std::string TROZuMDFe::GetNomeModeloDFe() { return "MDFe"; }

std::string TROZuMDFe::GetNameSpaceURI() { return NAME_SPACE_MDFE; }

std::string TROZuMDFe::SchemaDoServico(const std::string& NomeServico) {
    // The three functions form a chain from service name to file stem: "MDFeRetRecepcao" gives
    // LayMDFeRetRecepcao, then schconsReciMDFe, then "consReciMDFe".
    return SchemaDeServico(NomeServico, &ServicoToLayOutMDFe, &LayOutMDFeToSchema, &SchemaMDFeToStr);
}

void TROZuMDFe::LerServicoDeParams(TLayOutMDFe LayOutServico, double& Versao, std::string& URL) {
    const TConfiguracoesMDFe& config = Configuracoes();
    Versao = VersaoMDFeToDbl(config.Geral().VersaoDF);
    URL.clear();
    TROZuDFe::LerServicoDeParams(GetNomeModeloDFe(), config.WebServices().UF(), config.WebServices().Ambiente,
                                 LayOutMDFeToServico(LayOutServico), Versao, URL);
}

std::string TROZuMDFe::LerVersaoDeParams(TLayOutMDFe LayOutServico) {
    const TConfiguracoesMDFe& config = Configuracoes();
    const double versao =
        TROZuDFe::LerVersaoDeParams(GetNomeModeloDFe(), config.WebServices().UF(), config.WebServices().Ambiente,
                                    LayOutMDFeToServico(LayOutServico), VersaoMDFeToDbl(config.Geral().VersaoDF));
    // Two decimals and a point match the layout's version text, so 3.0 becomes "3.00".
    return FormatarDecimal(versao, 2, '.');
}

// --- Schemas ---

TSchemaMDFe TROZuMDFe::IdentificaSchema(const std::string& AXML) {
    // The manifest mark wins over the event mark, and a text with neither also counts as a
    // manifest. Only a text with infEvento and without infMDFe goes on to the event code.
    if (Contem(AXML, "<infMDFe") || !Contem(AXML, "<infEvento")) return schMDFe;
    bool ok = false;
    // Code 110112 decodes to teEncerramento and gives schevEncMDFe. Code 310112 is known to the
    // decoder but has no row in SchemasEvento, so it ends in schErro, as an unknown code does.
    const TpcnTpEvento tipo = StrToTpEventoMDFe(ok, TextoDecodificadoEntreMarcas(AXML, "<tpEvento>", "</tpEvento>"));
    if (ok)
        for (const auto& e : SchemasEvento)
            if (e.Tipo == tipo) return e.Schema;
    return schErro;
}

TSchemaMDFe TROZuMDFe::IdentificaSchemaModal(const std::string& AXML) {
    // The search is confined to infModal, so a tag of the same name elsewhere cannot decide the
    // modal. The opening mark is left unclosed because infModal carries the versaoModal attribute.
    const std::string modal = Trim(TextoEntreMarcas(AXML, "<infModal", "</infModal>"));
    for (const auto& m : Modais)
        if (Contem(modal, ("<" + std::string(m.Grupo) + ">").c_str())) return m.Schema;
    return schErro;
}

// The reverse of IdentificaSchemaModal: schmdfeModalAereo gives "aereo", and a schema that is no
// modal, schErro included, gives the empty text.
std::string TROZuMDFe::GrupoModal(TSchemaMDFe SchemaModal) {
    for (const auto& m : Modais)
        if (m.Schema == SchemaModal) return m.Grupo;
    return "";
}

TSchemaMDFe TROZuMDFe::IdentificaSchemaEvento(const std::string& /*AXML*/) { return schErro; }

std::string TROZuMDFe::GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico) {
    return GerarNomeArqSchemaServico(LayOutMDFeToServico(ALayOut), VersaoServico);
}

std::string TROZuMDFe::GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) {
    // When no modal group is found, the stem handed on is "Erro", the text of schErro; no
    // exception is raised by the identification itself.
    return NomeArqSchemaVersao(SchemaMDFeToStr(IdentificaSchemaModal(AXML)), VersaoServico);
}

std::string TROZuMDFe::GerarNomeArqSchemaEvento(TSchemaMDFe ASchemaEventoMDFe, double VersaoServico) {
    // The stem comes from the value given: schevEncMDFe yields "evEncMDFe", to which the shared
    // function adds the version.
    return NomeArqSchemaVersao(SchemaMDFeToStr(ASchemaEventoMDFe), VersaoServico);
}

// --- Addresses ---

std::string TROZuMDFe::GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente, double /*Versao*/) {
    // The caller's version plays no part: the lookup is made with version 0, as it is for the QR
    // code.
    return LerURLDeParams(GetNomeModeloDFe(), CUFToSiglaUF(CUF), TipoAmbiente, "URL-ConsultaMDFe", 0);
}

std::string TROZuMDFe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, TpcnTipoEmissao TipoEmissao,
                                    const std::string& AChaveMDFe, double /*Versao*/) {
    const std::string url = LerURLDeParams(GetNomeModeloDFe(), CUFToSiglaUF(CUF), TipoAmbiente, "URL-QRCode", 0);
    // The key is reduced once, and the same text serves both the query string and the last
    // argument.
    const std::string chave = CaracteresDaChave(AChaveMDFe);
    // Of all emission types, only teContingencia sets the contingency argument to true.
    return MontarURLQRCode(url, "chMDFe=" + chave + "&tpAmb=" + TipoAmbienteToStr(TipoAmbiente), SSL(),
                           TipoEmissao == teContingencia, chave);
}

// The three tests rest on the code lists kept in cstat, so a new status code belongs there and not
// here.
bool TROZuMDFe::cStatConfirmado(int AValue) { return cstat::Em(AValue, cstat::Confirmados); }
bool TROZuMDFe::cStatProcessado(int AValue) { return cstat::Em(AValue, cstat::Processados); }
bool TROZuMDFe::cStatCancelado(int AValue) { return cstat::Em(AValue, cstat::Cancelados); }

std::string TROZuMDFe::GerarChaveContingencia(const TMDFe& /*FMDFe*/) { return ""; }

}  // namespace mdfe
