/*
 * Gives the shared document component its NF-e side: the configuration type, the two-way link with
 * the printing component, the names of schemas and the reading of status codes. IdentificaSchema
 * tells the kind of an XML text, and for an event that kind is what GerarNomeArqSchemaEvento turns
 * into a file name. The model name comes from the configuration, so ModeloDF must be set before
 * names that depend on it are asked for.
 */
#include "fiscal/nfe/ROZuNFe.h"

#include "fiscal/dfe/ROZuDFeCStat.h"
#include "fiscal/dfe/ROZuDFeLigacao.h"
#include "fiscal/nfe/ROZuDFeDANFeReport.h"
#include "fiscal/xml/XmlEntidades.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

// The NF-e widens the shared sets: 303 (use denied by the recipient's irregularity) is processed, 135 (an event
// registered) cancelled.
constexpr int Processadas[] = {100, 110, 150, 301, 302, 303};
// No code stands in both lists, so one status cannot count as processed and cancelled at once.
constexpr int Canceladas[] = {101, 135, 151, 155};

// An event's schema by its code; a code of no listed kind is a correction letter.
constexpr struct {
    const char* Codigo;
    TSchemaNFe Schema;
} SchemasEvento[] = {
    {"110111", schEnvEventoCancNFe}, {"210200", schEnvConfRecebto}, {"210210", schEnvConfRecebto},
    {"210220", schEnvConfRecebto},   {"210240", schEnvConfRecebto}, {"110140", schEnvEPEC},
};

// The marks are searched without their closing ">", so a tag that carries attributes, such as an
// Id, is found too.
bool Contem(const std::string& Texto, const char* Parte) { return Texto.find(Parte) != std::string::npos; }

}  // namespace

// Both members receive this object while it is still being built, and in declaration order, so
// their constructors must not use members declared after them.
TROZuNFe::TROZuNFe() : FNotasFiscais(*this), FWebServices(*this) {}

TROZuNFe::~TROZuNFe() = default;

std::unique_ptr<TConfiguracoes> TROZuNFe::InstanciarConfiguracoes() {
    // Configuracoes() casts to TConfiguracoesNFe without a check, so this must return that type or
    // one derived from it.
    return std::make_unique<TConfiguracoesNFe>(this);
}

// --- Printing component and status ---

void TROZuNFe::SetDANFE(TROZuDFeDANFeReport* AValue) {
    TrocarLigacao(
        *this, FDANFE, AValue, [](TROZuDFeDANFeReport& D) { return D.ROZuNFe(); },
        [](TROZuDFeDANFeReport& D, TROZuNFe* N) { D.SetROZuNFe(N); });
}

void TROZuNFe::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuDFe::Notification(AComponent, Operation);
    SoltarSeRemovido(FDANFE, AComponent, Operation);
}

void TROZuNFe::SetStatus(TStatusROZuNFe stNewStatus) { MudarStatus(FStatus, stNewStatus); }

void TROZuNFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                           const TStringList* sCC, const TStringList* Anexos, std::istream* StreamNFe,
                           const std::string& NomeArq, const TStringList* sReplyTo) {
    EnviarEmailSobStatus(FStatus, stNFeEmail, stIdle, sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq,
                         sReplyTo);
}

// --- Names and schemas ---

std::string TROZuNFe::GetNomeModeloDFe() { return ModeloDFToNome(Configuracoes().Geral().ModeloDF()); }

std::string TROZuNFe::GetNameSpaceURI() { return NAME_SPACE_NFE; }

std::string TROZuNFe::SchemaDoServico(const std::string& NomeServico) {
    return SchemaDeServico(NomeServico, &ServicoToLayOut, &LayOutToSchema, &SchemaNFeToStr);
}

TSchemaNFe TROZuNFe::IdentificaSchema(const std::string& AXML) {
    // The first mark found wins, and a text with none of the four also counts as schNfe. Among
    // events, 110111 gives schEnvEventoCancNFe, while 110110, absent from the table, falls through
    // to schEnvCCe.
    if (Contem(AXML, "<infNFe")) return schNfe;
    if (Contem(AXML, "<infCanc")) return schcancNFe;
    if (Contem(AXML, "<infInut")) return schInutNFe;
    if (!Contem(AXML, "<infEvento")) return schNfe;
    const std::string codigo = TextoDecodificadoEntreMarcas(AXML, "<tpEvento>", "</tpEvento>");
    for (const auto& e : SchemasEvento)
        if (codigo == e.Codigo) return e.Schema;
    return schEnvCCe;
}

std::string TROZuNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico) {
    return GerarNomeArqSchemaServico(LayOutToServico(ALayOut), VersaoServico);
}

std::string TROZuNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico) {
    // The model is the configured one, not one read from the event.
    const std::string modelo = ASchemaEventoNFe == schEnvEPEC ? GetNomeModeloDFe() : "";
    return NomeArqSchemaVersao(SchemaEventoToStr(ASchemaEventoNFe) + modelo, VersaoServico);
}

// --- Status codes ---

bool TROZuNFe::CstatConfirmada(int AValue) { return cstat::Em(AValue, Processadas); }
bool TROZuNFe::CstatProcessado(int AValue) { return cstat::Em(AValue, Processadas); }
bool TROZuNFe::CstatCancelada(int AValue) { return cstat::Em(AValue, Canceladas); }

bool TROZuNFe::EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo) {
    // This case must come first, since the next line accepts 3.10 for either model. An NFC-e of
    // 3.10 in state 13 gives false; an NF-e of 3.10 or an NFC-e of 4.00 there gives true.
    if (AVersao == ve310 && AModelo == moNFCe) return AUFCodigo != 13;
    return AVersao == ve310 || AVersao == ve400;
}

}  // namespace nfe
