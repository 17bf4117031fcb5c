#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/xml/pcnConversao.h"

class TDataSet;
class Tfrmnota;
struct TPastasEmpresa;

// What the main window's CT-e event buttons (cancellation, delivery receipt and its cancellations) share: the CT-e
// file they ask for, the check against the current record, the send on the fiscal runner and the reply pages.
// GUI thread only.
namespace eventos_cte {

// The CT-e component's PathSalvar and PathEvento become Pasta, created when missing; they stay so afterwards.
void UsarPastaEventos(Tfrmnota& J, const std::string& Pasta);

// Asks for a CT-e file and loads its first CT-e alone into ROZuCTe1's list, as read (not generated again); the
// file's other documents are not read. Nothing when the dialog is cancelled. A file that holds no CT-e raises
// EROZuException naming it.
std::optional<std::string> CarregarCTeEscolhido(Tfrmnota& J, const std::string& Titulo, const std::string& Pasta,
                                                const std::string& Filtro, const std::string& Extensao);
// The access key of the loaded document (its infCTe.Id without "CTe").
std::string ChaveCarregada(Tfrmnota& J);
// EChaveDivergente (ConferenciaChave.h) when the loaded document is not the current record's.
void ConferirComRegistro(Tfrmnota& J);

// The record a completion marks: the current one of tblnota when it still has that number and key, else the row
// found by them (the user may have moved while the send ran). EROZuException when there is none.
struct TRegistroEvento {
    std::string NotaFiscal, Chave;
};
TRegistroEvento RegistroAtual(Tfrmnota& J);
TDataSet& IrParaRegistro(Tfrmnota& J, const TRegistroEvento& Registro);
// After the record current in Nota was written on the server: the window shows it as the server now holds it, or,
// while it is being typed into, keeps the typing and takes Marcas (column, value) as stored (TDataSet::TomarGravados).
// A record that cannot be read again is read at its next read.
void MostrarGravado(TDataSet& Nota, const std::vector<std::pair<const char*, std::string>>& Marcas);

// An event the record follows by one column once the authority registered it: the delivery receipt (110180) marks
// PRedBC "CONFIRMADO", its cancellation (110181) "CANCELADA".
struct TMarcaDoEvento {
    const char* Campo;
    const char* Valor;
    const char* Registrado;  // what the authority registered, before the CT-e number: "O comprovante de entrega"
    const char* Botao;
    const char* TipoEvento;
};
// Sets the event's column of that record on the server, in a transaction of its own, under the record's lock
// (TravarNota, which raises for a record gone), once its key is checked to be the record's (ExigirChaveDoRegistro);
// the rest of the row stays as the server holds it. The window then shows it (MostrarGravado).
void GravarNoRegistro(Tfrmnota& J, const TRegistroEvento& Registro, const TMarcaDoEvento& Marca);
// What the authority registered for the record, as the clerk is told it: "O comprovante de entrega do CT-e 8 foi
// registrado na SEFAZ".
std::string TextoRegistrado(const TRegistroEvento& Registro, const TMarcaDoEvento& Marca);
// The mark written (GravarNoRegistro) for a registration answered with Protocolo (empty for a duplicate: registered
// by an earlier send). A key found another record's raises EChaveDeOutroRegistro; a failure of the database the text
// telling the clerk what the authority registered and that the button finishes it (TextoRespostaNaoGravada).
void MarcarRegistrado(Tfrmnota& J, const TRegistroEvento& Registro, const TMarcaDoEvento& Marca,
                      const std::string& Protocolo);
// Sends the queued events under Lote on the window's fiscal runner, the previous reply emptied first, in Ambiente when
// given (else in their document's environment, EnviarEventosPelaChave). Concluir runs on the GUI thread with the
// send's failure (or null); a failure of its own goes to the error box under Botao, as the buttons show theirs.
void EnviarEventos(Tfrmnota& J, int64_t Lote, const std::string& Botao,
                   std::function<void(std::exception_ptr)> Concluir,
                   std::optional<TpcnTipoAmbiente> Ambiente = std::nullopt);
// The error box of the buttons: Botao + ": " + the failure's text; nothing for the silent abort.
void MostrarFalha(const std::string& Botao, std::exception_ptr Erro);

// The last event reply in MemoResp (the reply XML) and memoRespWS (the whole SOAP reply); with Navegador the reply
// XML also in WBResposta (ExibirXML).
void MostrarResposta(Tfrmnota& J, bool Navegador);

}  // namespace eventos_cte
