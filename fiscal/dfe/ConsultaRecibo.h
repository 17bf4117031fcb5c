#pragma once

#include <functional>
#include <string>

class TRetConsReciDFe;
class TROZuDFe;
class TWebServicesConf;

// The receipt polling of a batch sent for asynchronous processing: waits the configured time before the first
// query, then asks again every configured interval (never under a second) while Consultar says the batch is
// still being processed, up to the configured number of further tries. Each wait goes through the component's
// Aguardar, so that a caller can watch or cut it.
void ConsultarEnquantoEmProcessamento(TROZuDFe& Dono, const TWebServicesConf& WebServices,
                                      const std::function<bool()>& Consultar);

// The log lines of a receipt reply: layout version, environment code, application version, receipt, status,
// reason and state, and with ComMensagem the authority's message pair (cMsg, xMsg).
std::string TextoLogRecibo(const TRetConsReciDFe& Retorno, bool ComMensagem);
// Whether a receipt number is the authority's: 15 digits. Only such a number names the receipt's files.
bool ReciboDaAutoridade(const std::string& Recibo);
