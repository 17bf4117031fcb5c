#pragma once

#include <functional>

class TROZuDFe;
class TWebServicesConf;

// The receipt polling of a batch sent for asynchronous processing: waits the configured time before the first
// query, then asks again every configured interval (never under a second) while Consultar says the batch is
// still being processed, up to the configured number of further tries. Each wait goes through the component's
// Aguardar, so that a caller can watch or cut it.
void ConsultarEnquantoEmProcessamento(TROZuDFe& Dono, const TWebServicesConf& WebServices,
                                      const std::function<bool()>& Consultar);
