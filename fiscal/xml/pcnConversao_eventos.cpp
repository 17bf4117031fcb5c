/*
 * Gives each event kind its code and folder name, and turns the schema name of a distributed
 * document into its kind. The two event functions index one table directly by ordinal, so a
 * compile-time check ties the row order to the enumeration. Schema names go the other way, from
 * text to value, through the shared scan over a second table. The failure styles differ: an
 * unknown event ordinal gives an empty text, while an unknown schema name throws. All data is
 * constant, so calls are independent of each other.
 */
#include "fiscal/xml/pcnConversao.h"

#include <iterator>
#include <stdexcept>

// Event codes and folder names of the event kinds, and the schema kinds of distributed documents.

namespace {

struct TLinhaEvento {
    // Read only by the compile-time order check; the lookups go by position and never compare it.
    TpcnTpEvento Valor;
    // Kept as text because the exact characters matter: "000000" would lose its zeros as a number.
    const char* Codigo;
    const char* Nome;  // empty: events of the kind stay in the event folder itself
};

// One row per kind, in ordinal order. Codes repeat across document kinds (110112 closes an MDF-e and cancels an
// NF-e by substitution), which is why codes are never read back through this table.
constexpr TLinhaEvento TabEvento[] = {
    {teNaoMapeado, "-99999", "NaoMapeado"},
    {teCCe, "110110", "CCe"},
    {teCancelamento, "110111", "Cancelamento"},
    {teManifDestConfirmacao, "210200", "ManifDestConfirmacao"},
    {teManifDestCiencia, "210210", "ManifDestCiencia"},
    {teManifDestDesconhecimento, "210220", "ManifDestDesconhecimento"},
    {teManifDestOperNaoRealizada, "210240", "ManifDestOperNaoRealizada"},
    {teEncerramento, "110112", "Encerramento"},
    {teEPEC, "110113", "EPEC"},
    {teInclusaoCondutor, "110114", "InclusaoCondutor"},
    {teMultiModal, "110160", "MultiModal"},
    {teRegistroPassagem, "310620", "RegistroPassagem"},
    {teRegistroPassagemBRId, "510620", "RegistroPassagemBRId"},
    {teEPECNFe, "110140", "EPECNFe"},
    {teRegistroCTe, "610600", "RegistroCTe"},
    {teRegistroPassagemNFeCancelado, "610501", "RegistroPassagemNFeCancelado"},
    {teRegistroPassagemNFeRFID, "610550", "RegistroPassagemNFeRFID"},
    {teCTeCancelado, "610601", "CTeCancelado"},
    {teMDFeCancelado, "610611", "MDFeCancelado"},
    {teVistoriaSuframa, "990900", "VistoriaSuframa"},
    {tePedProrrog1, "111500", "PedProrrog1"},
    {tePedProrrog2, "111501", "PedProrrog2"},
    {teCanPedProrrog1, "111502", "CanPedProrrog1"},
    {teCanPedProrrog2, "111503", "CanPedProrrog2"},
    {teEventoFiscoPP1, "411500", "EventoFiscoPP1"},
    {teEventoFiscoPP2, "411501", "EventoFiscoPP2"},
    {teEventoFiscoCPP1, "411502", "EventoFiscoCPP1"},
    {teEventoFiscoCPP2, "411503", "EventoFiscoCPP2"},
    {teRegistroPassagemNFe, "610500", "RegistroPassagemNFe"},
    {teConfInternalizacao, "990910", "ConfInternalizacao"},
    {teCTeAutorizado, "000000", "CTeAutorizado"},
    {teMDFeAutorizado, "610610", "MDFeAutorizado"},
    {tePrestDesacordo, "610110", "PrestDesacordo"},
    {teGTV, "110170", "GTV"},
    {teMDFeAutorizado2, "310610", "MDFeAutorizado2"},
    {teNaoEmbarque, "110115", "NaoEmbarque"},
    {teMDFeCancelado2, "310611", "MDFeCancelado2"},
    {teMDFeAutorizadoComCTe, "610614", "MDFeAutorizadoComCTe"},
    {teRegPasNfeProMDFe, "610510", "RegPasNfeProMDFe"},
    {teRegPasNfeProMDFeCte, "610514", "RegPasNfeProMDFeCte"},
    {teRegPasAutMDFeComCte, "610554", "RegPasAutMDFeComCte"},
    {teCancelamentoMDFeAutComCTe, "610615", "CancelamentoMDFeAutComCTe"},
    {teAverbacaoExportacao, "790700", "AverbacaoExportacao"},
    {teAutCteComplementar, "240130", "AutCteComplementar"},
    {teCancCteComplementar, "240131", "CancCteComplementar"},
    {teCTeSubstituicao, "240140", "CTeSubstituicao"},
    {teCTeAnulacao, "240150", "CTeAnulacao"},
    {teLiberacaoEPEC, "240160", "LiberacaoEPEC"},
    {teLiberacaoPrazoCanc, "240170", "LiberacaoPrazoCanc"},
    {teAutorizadoRedespacho, "440130", "AutorizadoRedespacho"},
    {teautorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed"},
    {teAutorizadoSubcontratacao, "440150", "AutorizadoSubcontratacao"},
    {teautorizadoServMultimodal, "440160", "AutorizadoServMultimodal"},
    {teCancSubst, "110112", "CancelamentoPorSubstituicao"},
    {teAlteracaoPoltrona, "110116", "AlteracaoPoltrona"},
    {teComprEntrega, "110180", ""},
    {teCancComprEntrega, "110181", ""},
    {teInclusaoDFe, "110115", ""},
    {teAutorizadoSubstituicao, "240140", ""},
    {teAutorizadoAjuste, "240150", ""},
    {teLiberacaoPrazoCancelado, "240170", ""},
    {tePagamentoOperacao, "110116", ""},
    {teExcessoBagagem, "110117", "ExcessoBagagem"},
    {teEncerramentoFisco, "310112", "EncerramentoFisco"},
    {teComprEntregaNFe, "110130", "teComprEntregaNFe"},
    {teCancComprEntregaNFe, "110131", "CancComprEntregaNFe"},
    {teAtorInteressadoNFe, "110150", "AtorInteressadoNFe"},
    {teComprEntregaCTe, "610130", "teComprEntregaCTe"},
    {teCancComprEntregaCTe, "610131", "CancComprEntregaCTe"},
    {teConfirmaServMDFe, "110117", ""},
    {teAlteracaoPagtoServMDFe, "110118", ""},
};

// Checks that row i holds the kind with ordinal i. Without this, two swapped rows would silently
// give both kinds the other's code and folder.
constexpr bool EmOrdemDeOrdinal() {
    for (size_t i = 0; i < std::size(TabEvento); ++i)
        if (TabEvento[i].Valor != i) return false;
    return true;
}
// The last enumerator is 70, so the table must have 71 rows. When a kind is appended to the
// enumeration, add its row at the end of the table and name the new last enumerator here.
// Inserting a kind in the middle would shift the ordinals already stored in INI files.
static_assert(std::size(TabEvento) == teAlteracaoPagtoServMDFe + 1 && EmOrdemDeOrdinal(),
              "one event row per kind, indexed by ordinal");

// Each text repeats the enumerator's name, prefix included, since StrToSchemaDFe completes the
// prefix before searching. Rows are found by scanning, so their order carries no meaning here,
// unlike in the event table.
constexpr TLinhaConversao<TSchemaDFe> TabSchemaDFe[] = {
    {schresNFe, "schresNFe"},
    {schresEvento, "schresEvento"},
    {schprocNFe, "schprocNFe"},
    {schprocEventoNFe, "schprocEventoNFe"},
    {schresCTe, "schresCTe"},
    {schprocCTe, "schprocCTe"},
    {schprocCTeOS, "schprocCTeOS"},
    {schprocEventoCTe, "schprocEventoCTe"},
    {schresMDFe, "schresMDFe"},
    {schprocMDFe, "schprocMDFe"},
    {schprocEventoMDFe, "schprocEventoMDFe"},
    {schresBPe, "schresBPe"},
    {schprocBPe, "schprocBPe"},
    {schprocEventoBPe, "schprocEventoBPe"},
    {schprocGTVe, "schprocGTVe"},
};

}  // namespace

// An ordinal outside the enumeration (a corrupt INI value, say) gives the empty text instead of reading past
// the table.
std::string TpEventoToStr(TpcnTpEvento Valor) { return Valor < std::size(TabEvento) ? TabEvento[Valor].Codigo : ""; }

// An empty result has two causes: a kind whose events have no folder of their own, or an ordinal
// past the table, such as 255. The names are not always the enumerator without "te": teCancSubst
// gives "CancelamentoPorSubstituicao" and teComprEntregaNFe keeps its prefix. Take folder names
// from here instead of building them.
std::string TpEventoToNome(TpcnTpEvento Valor) { return Valor < std::size(TabEvento) ? TabEvento[Valor].Nome : ""; }

TSchemaDFe StrToSchemaDFe(std::string_view s) {
    // Without an underscore, find returns npos and the whole text is kept. "resEvento_v1.00.xsd"
    // is cut to "resEvento", but "resEvento.xsd" keeps its extension and is rejected below.
    std::string Nome(s.substr(0, s.find('_')));
    // The prefix test respects case although the lookup does not: "PROCNFE" becomes "schPROCNFE"
    // and matches, while "SCHprocNFe" becomes "schSCHprocNFe" and fails. An empty input becomes
    // just "sch" and fails too.
    if (!StartsStr("sch", Nome)) Nome = "sch" + Nome;
    bool ok = false;
    TSchemaDFe Resultado = StrToValorEnum(ok, Nome, TabSchemaDFe);
    // On failure Resultado holds schresNFe, the table's first row, so throwing here keeps an
    // unknown document from being handled as that kind. The message shows the name after cutting
    // and prefixing, not the text that was passed in.
    if (!ok) throw std::runtime_error("\"" + Nome + "\" não é um valor TSchemaDFe válido.");
    return Resultado;
}
