#pragma once

#include <string>
#include <vector>

// A second opinion on a server's certificate chain that another TLS stack (the embedded browser's) doubted, with
// the program's own HTTPS trust: the system's authorities plus the extra ones of ArquivosCA, loaded as the
// HTTPS client loads them (CarregarAutoridades, PoliticaTls.h).

// True when the chain (DER certificates, the server's first, then the intermediates it sent) leads to a trusted
// authority, every certificate is within its dates at this moment and the server's certificate names Host (a
// name or an IP address). False otherwise, also for an empty or unreadable chain or an unreadable ArquivosCA
// entry; there is no override.
bool CadeiaConfiavel(const std::vector<std::string>& CertificadosDer, const std::string& Host,
                     const std::vector<std::string>& ArquivosCA);
